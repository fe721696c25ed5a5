#include "platform/win/foreground_window.h"

#include "platform/win/x_connection.h"

namespace zudu::win {
namespace {

// Focus windows lie a few levels below their top-level window at most; a deeper walk would only
// come from a broken tree.
constexpr int kMaxAncestors = 16;

xcb_window_t ParentOf(const XConnection& x, xcb_window_t window) {
    auto reply = TakeReply(xcb_query_tree_reply(x.Get(), xcb_query_tree(x.Get(), window), nullptr));
    return reply ? reply->parent : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

}  // namespace

WindowHandle ForegroundWindow() {
    const XConnection& x = XConnection::OfThisThread();
    if (!x.Ok())
        return 0;
    auto focus =
        TakeReply(xcb_get_input_focus_reply(x.Get(), xcb_get_input_focus(x.Get()), nullptr));
    // None (0) and PointerRoot (1) name no window.
    if (!focus || focus->focus <= 1)
        return 0;
    xcb_window_t window = focus->focus;
    for (int depth = 0; depth < kMaxAncestors && window != XCB_WINDOW_NONE && window != x.Root();
         ++depth) {
        if (x.ReadProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING))
            return window;
        window = ParentOf(x, window);
    }
    return focus->focus;
}

}  // namespace zudu::win
