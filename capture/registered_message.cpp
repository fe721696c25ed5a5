#include "capture/registered_message.h"

#include <cstdlib>

namespace zudu::capture {

bool SendRegisteredMessage(const win::XConnection& x, xcb_window_t window,
                           const RegisteredMessage& message) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = message.atom;
    event.data.data32[0] = message.wParam;
    event.data.data32[1] = message.lParam;
    // With no event mask the message goes to the program that made the window.
    const auto cookie = xcb_send_event_checked(x.Get(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                                               reinterpret_cast<const char*>(&event));
    xcb_generic_error_t* error = xcb_request_check(x.Get(), cookie);
    std::free(error);
    return error == nullptr;
}

}  // namespace zudu::capture
