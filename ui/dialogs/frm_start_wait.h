#pragma once

// The splash window that covers the main window's start-up: the program's picture in a dialog
// frame without a caption, a top-level window of its own with no task-bar button.

#include <QFrame>

namespace zudu::ui {

class TFrmStartWait : public QFrame {
  public:
    static constexpr int kClientWidth = 582;
    static constexpr int kClientHeight = 323;

    TFrmStartWait();
};

}  // namespace zudu::ui
