#pragma once

// The keyboard focus of the viewer's window once another program has embedded it. A window
// manager hands the focus only to the top-level windows it manages; the embedded window is no
// longer one of them, so the toolkit's request for the focus on a click goes unanswered under a
// window manager, and the program around the viewer would go on counting itself as the window
// the user works in. A click into the embedded window therefore takes the focus itself, as a
// child window of another program does on Windows.

#include <QObject>

namespace zudu::viewer {

class FocusWhenEmbedded : public QObject {
  public:
    // Watches every mouse press of the application.
    explicit FocusWhenEmbedded(QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    quint64 lastPress_ = 0;
};

}  // namespace zudu::viewer
