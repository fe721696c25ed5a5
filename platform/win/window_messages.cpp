#include "platform/win/window_messages.h"

namespace zudu::win {

std::intptr_t SendMessage(MessageWindow* window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    if (window == nullptr)
        return 0;
    return window->Send(WindowMessage{message, wParam, lParam});
}

}  // namespace zudu::win
