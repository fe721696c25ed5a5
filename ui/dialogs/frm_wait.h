#pragma once

// The window that stands in front while a file is transferred: it mirrors the main window's
// progress bar and status texts, closes any window of the program captioned "Error occurred"
// that a transfer brings up, and offers to cancel the transfer.

#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zudu::ui {

class TFrmWait : public QWidget {
    Q_OBJECT
  public:
    // What it mirrors of the main window: its progress bar and the text of a status panel.
    struct Mirror {
        QWidget* window = nullptr;  // repainted when the wait window closes
        QProgressBar* progress = nullptr;
        std::function<QString(int panel)> statusPanel;
    };
    explicit TFrmWait(Mirror mainWindow);

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QMenu* PopupMenu1 = nullptr;

    void FormCreate();
    void FormShow();
    void FormClose();
    void Timer1Timer();
    void Timer2Timer();

  signals:
    // The user asked to give the transfer up ("取消"); the window stays until the opener frees it.
    void CancelRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    Mirror main_;
};

}  // namespace zudu::ui
