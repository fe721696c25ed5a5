#pragma once

// The mouse hook of the capture library: a thread with a connection of its own to the X server
// that listens to the raw mouse events of the whole display (XInput2 raw events, which need no grab
// and take nothing away from other programs) and to changes of the PRIMARY selection's owner
// (XFixes). It sends the two registered messages to the target window:
// - the mouse-hook message when mouse capture is on and the pointer has rested for the mouse delay
//   after moving;
// - the highlight message when a program claims the PRIMARY selection (programs claim it anew for
//   every new selection, also when they held it already), as soon as no mouse button is held down:
//   a selection made by dragging is reported once, when the drag ends.

#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/win/x_connection.h"

namespace zudu::capture {

class MouseHook {
  public:
    ~MouseHook();

    // Starts listening and sends to `target` from then on; a running hook only changes its
    // target. False when the display or its input extensions are missing.
    bool Start(unsigned long target);
    // Stops listening; false when no hook was running.
    bool Stop();

  private:
    struct Connection;
    void Run(std::unique_ptr<Connection> connection);

    std::mutex mutex_;  // serialises Start and Stop
    std::atomic<unsigned long> target_{0};
    std::thread thread_;
    int wakeWrite_ = -1;  // written to end the thread
};

// The hook of the loaded library; it is stopped when the library is unloaded.
MouseHook& TheMouseHook();

}  // namespace zudu::capture
