#pragma once

// A registered window message on X11: the atom of the message's name, sent to the window as a
// 32-bit client message whose first two data items carry wParam and lParam. Any X11 client can
// receive it, in this process or another.

#include <cstdint>

#include "platform/win/x_connection.h"

namespace zudu::capture {

struct RegisteredMessage {
    xcb_atom_t atom = XCB_ATOM_NONE;
    std::uint32_t wParam = 0;
    std::uint32_t lParam = 0;
};

// Sends the message to the window; false when the window does not exist (any more).
bool SendRegisteredMessage(const win::XConnection& x, xcb_window_t window,
                           const RegisteredMessage& message);

}  // namespace zudu::capture
