#include "platform/win/windows.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <utility>

#include "platform/win/compound_text.h"
#include "platform/win/x_connection.h"

namespace zudu::win {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kFindPollInterval{50};
constexpr std::chrono::milliseconds kClosePollInterval{10};

// Window managers put each top-level window of a program into a frame window of their own; the
// program's window (the one with the caption) then lies a level or two below the frame.
constexpr int kFrameDepth = 3;

std::string CaptionOf(const XConnection& x, xcb_window_t window) {
    const xcb_atom_t utf8 = x.Intern("UTF8_STRING");
    if (auto name = x.ReadProperty(window, x.Intern("_NET_WM_NAME"), utf8);
        name && name->format == 8) {
        return std::string(name->bytes.begin(), name->bytes.end());
    }
    auto name = x.ReadProperty(window, XCB_ATOM_WM_NAME);
    if (!name || name->format != 8)
        return {};
    // WM_NAME is STRING (Latin-1), compound text or, from some programs, UTF8_STRING.
    std::string bytes(name->bytes.begin(), name->bytes.end());
    // Latin-1 is compound text without escape sequences.
    if (name->type == XCB_ATOM_STRING || name->type == x.Intern("COMPOUND_TEXT"))
        return CompoundTextAsUtf8(bytes);
    return bytes;
}

// The program's window under a window manager's frame: the nearest window below `frame` that
// carries WM_STATE, which window managers set on the windows they manage; 0 when none does.
xcb_window_t ClientWindowUnder(const XConnection& x, xcb_window_t frame) {
    const xcb_atom_t wmState = x.Intern("WM_STATE");
    std::deque<std::pair<xcb_window_t, int>> pending;
    for (xcb_window_t child : x.Children(frame))
        pending.emplace_back(child, 1);
    while (!pending.empty()) {
        auto [window, depth] = pending.front();
        pending.pop_front();
        if (x.ReadProperty(window, wmState))
            return window;
        if (depth < kFrameDepth) {
            for (xcb_window_t child : x.Children(window))
                pending.emplace_back(child, depth + 1);
        }
    }
    return 0;
}

bool TakesCloseRequests(const XConnection& x, xcb_window_t window, xcb_atom_t deleteWindow) {
    const auto protocols = x.ReadProperty(window, x.Intern("WM_PROTOCOLS"), XCB_ATOM_ATOM);
    return protocols && protocols->format == 32 &&
           std::find(protocols->items.begin(), protocols->items.end(), deleteWindow) !=
               protocols->items.end();
}

void SendCloseRequest(const XConnection& x, xcb_window_t window, xcb_atom_t deleteWindow) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.window = window;
    event.type = x.Intern("WM_PROTOCOLS");
    event.format = 32;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x.Get(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(x.Get());
}

// The window's attributes, when the connection works and the window exists.
XcbReply<xcb_get_window_attributes_reply_t> ReadAttributes(const XConnection& x,
                                                           WindowHandle window) {
    if (!x.Ok() || window == 0)
        return TakeReply<xcb_get_window_attributes_reply_t>(nullptr);
    const auto id = static_cast<xcb_window_t>(window);
    return TakeReply(
        xcb_get_window_attributes_reply(x.Get(), xcb_get_window_attributes(x.Get(), id), nullptr));
}

// Takes the window off the screen and tells the window manager so, which then lets go of it
// (ICCCM's withdrawal, as Xlib's XWithdrawWindow does it).
void Withdraw(const XConnection& x, xcb_window_t window) {
    xcb_unmap_window(x.Get(), window);
    xcb_unmap_notify_event_t event{};
    event.response_type = XCB_UNMAP_NOTIFY;
    event.event = x.Root();
    event.window = window;
    event.from_configure = 0;
    xcb_send_event(x.Get(), 0, x.Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

// Waits until `done` holds for the window's attributes, at most until `deadline`. False when the
// window is gone or the deadline passed.
template <typename Condition>
bool WaitForWindowState(const XConnection& x, WindowHandle window, Clock::time_point deadline,
                        Condition done) {
    for (;;) {
        const auto attributes = ReadAttributes(x, window);
        if (!attributes)
            return false;
        if (done(*attributes))
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kClosePollInterval);
    }
}

// Whether a window manager still counts the window as one of its own: it sits in a frame, or
// carries a WM_STATE other than Withdrawn (0), which managers take away as they let go.
bool HeldByWindowManager(const XConnection& x, xcb_window_t window) {
    auto tree = TakeReply(xcb_query_tree_reply(x.Get(), xcb_query_tree(x.Get(), window), nullptr));
    if (!tree || tree->parent != x.Root())
        return true;
    const auto state = x.ReadProperty(window, x.Intern("WM_STATE"));
    return state && state->format == 32 && !state->items.empty() && state->items.front() != 0;
}

}  // namespace

WindowHandle FindWindowByCaption(std::string_view captionUtf8) {
    if (captionUtf8.empty())
        return 0;
    const XConnection& x = XConnection::OfThisThread();
    if (!x.Ok())
        return 0;
    const xcb_atom_t wmState = x.Intern("WM_STATE");
    std::vector<xcb_window_t> topLevel = x.Children(x.Root());
    // Top of the stacking order first, as the windows lie on the screen.
    for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it) {
        if (CaptionOf(x, *it) == captionUtf8)
            return *it;
        if (x.ReadProperty(*it, wmState))
            continue;  // managed itself, so not a frame
        if (xcb_window_t client = ClientWindowUnder(x, *it);
            client != 0 && CaptionOf(x, client) == captionUtf8) {
            return client;
        }
    }
    return 0;
}

WindowHandle WaitForWindowByCaption(std::string_view captionUtf8, std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    for (;;) {
        if (WindowHandle window = FindWindowByCaption(captionUtf8))
            return window;
        if (Clock::now() >= deadline)
            return 0;
        std::this_thread::sleep_for(kFindPollInterval);
    }
}

std::string WindowCaption(WindowHandle window) {
    const XConnection& x = XConnection::OfThisThread();
    if (!x.Ok() || window == 0)
        return {};
    return CaptionOf(x, static_cast<xcb_window_t>(window));
}

std::string WindowClassName(WindowHandle window) {
    const XConnection& x = XConnection::OfThisThread();
    if (!x.Ok() || window == 0)
        return {};
    auto property =
        x.ReadProperty(static_cast<xcb_window_t>(window), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    if (!property || property->format != 8)
        return {};
    // Instance name and class name, each ended by a NUL.
    const std::string both(property->bytes.begin(), property->bytes.end());
    const auto firstEnd = both.find('\0');
    if (firstEnd == std::string::npos)
        return {};
    const std::string rest = both.substr(firstEnd + 1);
    return rest.substr(0, rest.find('\0'));
}

bool WindowExists(WindowHandle window) {
    return ReadAttributes(XConnection::OfThisThread(), window) != nullptr;
}

bool CloseWindow(WindowHandle window, std::chrono::milliseconds bound) {
    const XConnection& x = XConnection::OfThisThread();
    auto attributes = ReadAttributes(x, window);
    if (!attributes)
        return false;
    const auto id = static_cast<xcb_window_t>(window);
    const xcb_atom_t deleteWindow = x.Intern("WM_DELETE_WINDOW");
    if (!TakesCloseRequests(x, id, deleteWindow))
        return false;
    const bool wasMapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    SendCloseRequest(x, id, deleteWindow);

    // X has no synchronous messages. A program has handled the request once it has destroyed
    // the window or taken it off the screen (most programs hide the window first and destroy it
    // as they end).
    const auto deadline = Clock::now() + bound;
    for (;;) {
        attributes = ReadAttributes(x, window);
        if (!attributes)
            return true;
        if (wasMapped && attributes->map_state == XCB_MAP_STATE_UNMAPPED)
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kClosePollInterval);
    }
}

bool RemoveWindowDecorations(WindowHandle window) {
    const XConnection& x = XConnection::OfThisThread();
    if (!ReadAttributes(x, window))
        return false;
    // The Motif window-manager hints that every common window manager reads: the decorations
    // field alone, with no decoration in it.
    constexpr std::uint32_t kHintsDecorations = 1U << 1;
    const std::uint32_t hints[5] = {kHintsDecorations, 0, 0, 0, 0};
    const xcb_atom_t motifHints = x.Intern("_MOTIF_WM_HINTS");
    xcb_change_property(x.Get(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window),
                        motifHints, motifHints, 32, 5, hints);
    xcb_flush(x.Get());
    return true;
}

bool TakeFromWindowManager(WindowHandle window, std::chrono::milliseconds bound) {
    const XConnection& x = XConnection::OfThisThread();
    const auto deadline = Clock::now() + bound;
    const auto id = static_cast<xcb_window_t>(window);
    if (!WaitForWindowState(x, window, deadline, [](const xcb_get_window_attributes_reply_t& a) {
            return a.map_state == XCB_MAP_STATE_VIEWABLE;
        })) {
        return false;
    }
    Withdraw(x, id);
    xcb_flush(x.Get());
    return WaitForWindowState(x, window, deadline, [&](const xcb_get_window_attributes_reply_t& a) {
        return a.map_state == XCB_MAP_STATE_UNMAPPED && !HeldByWindowManager(x, id);
    });
}

bool SetWindowParent(WindowHandle window, WindowHandle parent) {
    const XConnection& x = XConnection::OfThisThread();
    const auto attributes = ReadAttributes(x, window);
    if (!attributes)
        return false;
    const auto id = static_cast<xcb_window_t>(window);
    const xcb_window_t newParent = parent != 0 ? static_cast<xcb_window_t>(parent) : x.Root();
    // A window manager lets go of a window only when it is withdrawn; reparenting a managed
    // window straight out of its frame would have the manager fight over it.
    if (attributes->map_state != XCB_MAP_STATE_UNMAPPED)
        Withdraw(x, id);
    xcb_reparent_window(x.Get(), id, newParent, 0, 0);
    xcb_map_window(x.Get(), id);
    return ReadAttributes(x, window) != nullptr;
}

bool MoveWindow(WindowHandle window, int x, int y, int width, int height) {
    const XConnection& connection = XConnection::OfThisThread();
    if (!connection.Ok() || window == 0)
        return false;
    const std::uint32_t geometry[4] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                       static_cast<std::uint32_t>(std::max(width, 1)),
                                       static_cast<std::uint32_t>(std::max(height, 1))};
    xcb_configure_window(connection.Get(), static_cast<xcb_window_t>(window),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         geometry);
    return ReadAttributes(connection, window) != nullptr;
}

}  // namespace zudu::win
