#include "capture/window_at_point.h"

namespace zudu::capture {

xcb_window_t WindowAtPoint(const win::XConnection& x, std::int32_t screenX, std::int32_t screenY) {
    if (screenX < 0 || screenY < 0 || screenX >= x.ScreenWidth() || screenY >= x.ScreenHeight())
        return XCB_WINDOW_NONE;
    xcb_window_t window = x.Root();
    // Each step finds the child of `window` that holds the point; a window that vanishes on the
    // way ends the descent where it stands.
    while (true) {
        const auto cookie =
            xcb_translate_coordinates(x.Get(), x.Root(), window, static_cast<std::int16_t>(screenX),
                                      static_cast<std::int16_t>(screenY));
        xcb_generic_error_t* error = nullptr;
        const auto reply = win::TakeReply(xcb_translate_coordinates_reply(x.Get(), cookie, &error));
        std::free(error);
        if (!reply || reply->child == XCB_WINDOW_NONE)
            return window;
        window = reply->child;
    }
}

}  // namespace zudu::capture
