#pragma once

// The window that the look-up workers notify: a message sent from a worker is handed to the main
// window's handler on the user-interface thread and the worker waits until it is handled, as with
// SendMessage. The object lives as long as the process, so a worker still running when the window
// is gone can never reach freed memory: once the window has detached, every message is answered
// with 0 at once and nothing reaches the window.

#include <atomic>
#include <functional>

#include "platform/win/window_messages.h"

namespace zudu {

class NotificationWindow : public win::MessageWindow {
  public:
    using Handler = std::function<std::intptr_t(const win::WindowMessage&)>;

    // The process's one instance.
    static NotificationWindow& Instance();

    // On the user-interface thread: messages go to `handler` from now on.
    void Attach(Handler handler);
    // On the user-interface thread: messages reach nothing any more, also those already on their
    // way.
    void Detach();

    std::intptr_t Send(const win::WindowMessage& message) override;

  private:
    NotificationWindow() = default;
    std::intptr_t Deliver(const win::WindowMessage& message);

    Handler handler_;  // used on the user-interface thread only
    std::atomic<bool> attached_{false};
};

}  // namespace zudu
