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

    // On the user-interface thread: messages go to `handler` of `owner` from now on.
    void Attach(const void* owner, Handler handler);
    // On the user-interface thread: when `owner` is the one attached, messages reach nothing any
    // more, also those already on their way.
    void Detach(const void* owner);

    std::intptr_t Send(const win::WindowMessage& message) override;

  private:
    NotificationWindow() = default;
    std::intptr_t Deliver(const win::WindowMessage& message);

    // Used on the user-interface thread only.
    const void* owner_ = nullptr;
    Handler handler_;
    std::atomic<bool> attached_{false};
};

}  // namespace zudu
