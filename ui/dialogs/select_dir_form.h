#pragma once

// The folder picker of the downloads: a folder tree; the opener sets its path before showing it
// and reads it after OK.
//
// The tree reads its folders in the background: their rows arrive after the dialog is up, first
// unsorted and then sorted, and every change moves the rows below it. Until the user acts in the
// tree (a click, a key, the wheel, the scroll bar), the chosen folder is brought back into view
// after each change, so the dialog opens at that folder, not at "/".

#include <QDialog>

class QFileSystemModel;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QTreeView;

namespace zudu::ui {

class TSelectDirForm : public QDialog {
    Q_OBJECT
  public:
    explicit TSelectDirForm(QWidget* parent = nullptr);

    QLabel* lbOpen = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QTreeView* FShellTree = nullptr;

    // The tree's current folder.
    void SetPath(const QString& path);
    QString Path() const;

    void TntFormCreate();
    void btnOkClick();
    void btnCancelClick();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowPendingPath();

    QFileSystemModel* model_ = nullptr;
    QString pendingPath_;
    // Whether the tree still follows the chosen folder: until the user acts in it.
    bool following_ = false;
    // Gathers a burst of the model's changes into one scroll, after the view has laid them out.
    QTimer* follow_ = nullptr;
};

}  // namespace zudu::ui
