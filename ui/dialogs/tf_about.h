#pragma once

// The About window: the program's picture, the version text of "config.ini" [cfg] "ver" and the
// contact text.

#include <QDialog>

class QLabel;

namespace zudu::ui {

class TfAbout : public QDialog {
  public:
    explicit TfAbout(QWidget* parent = nullptr);

    void FormCreate();

  private:
    QLabel* lVer_ = nullptr;
};

}  // namespace zudu::ui
