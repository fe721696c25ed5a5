#include "platform/win/windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <deque>
#include <thread>
#include <utility>

#include "platform/win/x_connection.h"

namespace zudu::win {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kFindPollInterval{50};
constexpr std::chrono::milliseconds kClosePollInterval{10};

// Window managers put each top-level window of a program into a frame window of their own; the
// program's window (the one with the caption) then lies a level or two below the frame.
constexpr int kFrameDepth = 3;

std::string TextPropertyAsUtf8(const XConnection& x, ::Window window, Atom property) {
    XTextProperty text{};
    if (XGetTextProperty(x.Get(), window, &text, property) == 0)
        return {};
    std::string result;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(x.Get(), &text, &list, &count) >= Success && list) {
        if (count > 0 && list[0])
            result = list[0];
        XFreeStringList(list);
    } else if (text.value) {
        result.assign(reinterpret_cast<const char*>(text.value), text.nitems);
    }
    if (text.value)
        XFree(text.value);
    return result;
}

std::string CaptionOf(const XConnection& x, ::Window window) {
    if (auto name = x.ReadProperty(window, x.Intern("_NET_WM_NAME"), x.Intern("UTF8_STRING"));
        name && name->format == 8) {
        return std::string(name->bytes.begin(), name->bytes.end());
    }
    return TextPropertyAsUtf8(x, window, XA_WM_NAME);
}

// The program's window under a window manager's frame: the nearest window below `frame` that
// carries WM_STATE, which window managers set on the windows they manage; 0 when none does.
::Window ClientWindowUnder(const XConnection& x, ::Window frame) {
    const Atom wmState = x.Intern("WM_STATE");
    std::deque<std::pair<::Window, int>> pending;
    for (::Window child : x.Children(frame))
        pending.emplace_back(child, 1);
    while (!pending.empty()) {
        auto [window, depth] = pending.front();
        pending.pop_front();
        if (x.ReadProperty(window, wmState))
            return window;
        if (depth < kFrameDepth) {
            for (::Window child : x.Children(window))
                pending.emplace_back(child, depth + 1);
        }
    }
    return 0;
}

bool TakesCloseRequests(const XConnection& x, ::Window window, Atom deleteWindow) {
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(x.Get(), window, &protocols, &count) == 0)
        return false;
    bool found = std::find(protocols, protocols + count, deleteWindow) != protocols + count;
    XFree(protocols);
    return found;
}

void SendCloseRequest(const XConnection& x, ::Window window, Atom deleteWindow) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x.Intern("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x.Get(), window, False, NoEventMask, &event);
    XFlush(x.Get());
}

}  // namespace

WindowHandle FindWindowByCaption(std::string_view captionUtf8) {
    if (captionUtf8.empty())
        return 0;
    XConnection x;
    if (!x.Ok())
        return 0;
    const Atom wmState = x.Intern("WM_STATE");
    std::vector<::Window> topLevel = x.Children(x.Root());
    // Top of the stacking order first, as the windows lie on the screen.
    for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it) {
        if (CaptionOf(x, *it) == captionUtf8)
            return *it;
        if (x.ReadProperty(*it, wmState))
            continue;  // managed itself, so not a frame
        if (::Window client = ClientWindowUnder(x, *it);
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
    XConnection x;
    if (!x.Ok() || window == 0)
        return {};
    return CaptionOf(x, window);
}

std::string WindowClassName(WindowHandle window) {
    XConnection x;
    if (!x.Ok() || window == 0)
        return {};
    auto property = x.ReadProperty(window, XA_WM_CLASS, XA_STRING);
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

namespace {

// The window's attributes, when the connection works and the window exists.
bool ReadAttributes(XConnection& x, WindowHandle window, XWindowAttributes& attributes) {
    return x.Ok() && window != 0 && XGetWindowAttributes(x.Get(), window, &attributes) != 0;
}

}  // namespace

bool WindowExists(WindowHandle window) {
    XConnection x;
    XWindowAttributes attributes;
    return ReadAttributes(x, window, attributes);
}

bool CloseWindow(WindowHandle window, std::chrono::milliseconds bound) {
    XConnection x;
    XWindowAttributes attributes;
    if (!ReadAttributes(x, window, attributes))
        return false;
    const Atom deleteWindow = x.Intern("WM_DELETE_WINDOW");
    if (!TakesCloseRequests(x, window, deleteWindow))
        return false;
    const bool wasMapped = attributes.map_state != IsUnmapped;
    SendCloseRequest(x, window, deleteWindow);

    // X has no synchronous messages. A program has handled the request once it has destroyed
    // the window or taken it off the screen (most programs hide the window first and destroy it
    // as they end).
    const auto deadline = Clock::now() + bound;
    for (;;) {
        if (XGetWindowAttributes(x.Get(), window, &attributes) == 0)
            return true;
        if (wasMapped && attributes.map_state == IsUnmapped)
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kClosePollInterval);
    }
}

bool RemoveWindowDecorations(WindowHandle window) {
    XConnection x;
    XWindowAttributes attributes;
    if (!ReadAttributes(x, window, attributes))
        return false;
    // The Motif window-manager hints that every common window manager reads: the decorations
    // field alone, with no decoration in it.
    constexpr long kHintsDecorations = 1L << 1;
    const long hints[5] = {kHintsDecorations, 0, 0, 0, 0};
    const Atom motifHints = x.Intern("_MOTIF_WM_HINTS");
    XChangeProperty(x.Get(), window, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
    return true;
}

bool SetWindowParent(WindowHandle window, WindowHandle parent) {
    XConnection x;
    XWindowAttributes attributes;
    if (!ReadAttributes(x, window, attributes))
        return false;
    const ::Window newParent = parent != 0 ? parent : x.Root();
    // A window manager lets go of a window only when it is withdrawn; reparenting a managed
    // window straight out of its frame would have the manager fight over it.
    if (attributes.map_state != IsUnmapped)
        XWithdrawWindow(x.Get(), window, DefaultScreen(x.Get()));
    XReparentWindow(x.Get(), window, newParent, 0, 0);
    XMapWindow(x.Get(), window);
    return XGetWindowAttributes(x.Get(), window, &attributes) != 0;
}

bool MoveWindow(WindowHandle window, int x, int y, int width, int height) {
    XConnection connection;
    if (!connection.Ok() || window == 0)
        return false;
    XMoveResizeWindow(connection.Get(), window, x, y, static_cast<unsigned int>(std::max(width, 1)),
                      static_cast<unsigned int>(std::max(height, 1)));
    XWindowAttributes attributes;
    return XGetWindowAttributes(connection.Get(), window, &attributes) != 0;
}

}  // namespace zudu::win
