#pragma once

// Window messages within the process, in the role of SendMessage: a worker thread hands a message
// to the window that owns it and waits until the window has handled it. The user interface
// implements MessageWindow on its own thread (a blocking queued call into the window's thread);
// tests implement it with a window of their own.

#include <cstdint>
#include <memory>

namespace zudu::win {

// Message numbers with their Windows values.
enum WindowMessageId : std::uint32_t {
    WM_CHILDACTIVATE = 34,  // the look-up worker's notification
};

struct WindowMessage {
    std::uint32_t Message = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
};

class MessageWindow {
  public:
    virtual ~MessageWindow() = default;
    // Handles the message on the window's own thread and returns the window's answer; when called
    // from another thread it returns only after the window has handled it. May be called from any
    // thread.
    virtual std::intptr_t Send(const WindowMessage& message) = 0;
};

// Sends to `window` and waits for the answer; a message to no window is answered with 0.
std::intptr_t SendMessage(MessageWindow* window, std::uint32_t message, std::uintptr_t wParam = 0,
                          std::intptr_t lParam = 0);

}  // namespace zudu::win
