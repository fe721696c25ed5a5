#pragma once

// The full-text translation dialog: the user picks the language direction and the engine that is
// tried after the enterprise corpus, starts the walk over the current document, follows it and can
// stop it. The walk runs inside the start button's handler and lets pending messages run between
// sentences, so the stop button (and the dialog's own 50 ms timer) keep working during it.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zudu {

class TFrmProcess : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmProcess(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label2;
    QComboBox* cmb_Lan;
    QLabel* Label4;
    QLabel* Label1;
    QComboBox* cbx_Engine;
    QPushButton* btn_Trans;
    QPushButton* btn_cancel;
    QProgressBar* GifAnimator1;  // the busy animation, moving only while a walk runs
    QLabel* lab_memo;
    QTimer* Timer1;

    void btn_TransClick();
    void btn_cancelClick();
    void FormCreate();
    void Timer1Timer();

  protected:
    // The dialog has no title bar: Escape and the window manager do not close it, only "退出".
    void reject() override {}

  private:
    // The state in which no walk runs: "退出" enabled, no progress text, no animation.
    void ShowReady();
    void SetAnimation(bool running);
    void SetChoicesEnabled(bool enabled);
};

}  // namespace zudu
