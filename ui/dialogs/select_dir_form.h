#pragma once

// The folder picker of the downloads: a folder tree; the opener sets its path before showing it
// and reads it after OK.

#include <QDialog>

class QFileSystemModel;
class QFrame;
class QLabel;
class QPushButton;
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

  private:
    void ShowPendingPath();

    QFileSystemModel* model_ = nullptr;
    QString pendingPath_;
};

}  // namespace zudu::ui
