#pragma once

// The window that stands in front while a file is transferred: it mirrors the main window's
// progress bar and status texts, and closes any window captioned "Error occurred" that a
// transfer brings up.

#include <QWidget>

class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;

namespace zudu {
class TFrmMain;
}

namespace zudu::ui {

class TFrmWait : public QWidget {
    Q_OBJECT
  public:
    // `mainWindow` is the window whose progress it mirrors.
    explicit TFrmWait(TFrmMain* mainWindow);

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QMenu* PopupMenu1 = nullptr;

    void FormCreate();
    void FormShow();
    void FormClose();
    void Timer1Timer();
    void Timer2Timer();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    TFrmMain* main_;
};

}  // namespace zudu::ui
