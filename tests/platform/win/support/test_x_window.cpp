/*
 * Gives tests a real X window built from Options, plus helpers that read any window's parent,
 * geometry and Motif hints over a connection of their own. The constructor sets every property,
 * syncs, and only then starts the serving thread. That thread alone uses the display until the
 * destructor stops and joins it. The destructor then destroys what remains and closes the display.
 */
#include "tests/platform/win/support/test_x_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>

namespace zudu::testing {
namespace {

// A busy server (tests of several programs at once) may refuse a connection for a moment.
Display* OpenDisplay() {
    // After each failed attempt it waits 20, 40, up to 200 ms, about 1.1 s in all, then gives up
    // with nullptr.
    for (int attempt = 1; attempt <= 10; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
    }
    return nullptr;
}

}  // namespace

TestXWindow::TestXWindow(const std::string& captionUtf8) : TestXWindow(captionUtf8, Options{}) {}

TestXWindow::TestXWindow(const std::string& captionUtf8, Options options) {
    display_ = OpenDisplay();
    // Without a server window_ stays 0, so Ok() is false, and no thread starts for the destructor
    // to join.
    if (!display_)
        return;
    Display* display = display_;
    ::Window parent = DefaultRootWindow(display);
    if (options.insideFrame) {
        frame_ = XCreateSimpleWindow(display, parent, 10, 10, 220, 130, 0, 0,
                                     BlackPixel(display, DefaultScreen(display)));
        parent = frame_;
    }
    window_ = XCreateSimpleWindow(display, parent, 10, 10, 200, 100, 0, 0,
                                  WhitePixel(display, DefaultScreen(display)));
    if (options.insideFrame) {
        // WM_STATE goes on the client, not the frame, as a window manager marks the window it
        // manages.
        const Atom wmState = XInternAtom(display, "WM_STATE", False);
        const long normalState[2] = {NormalState, None};
        XChangeProperty(display, window_, wmState, wmState, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(normalState), 2);
        XMapWindow(display, frame_);
    }
    if (options.caption != CaptionProperties::WmNameOnly) {
        XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_NAME", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(captionUtf8.data()),
                        static_cast<int>(captionUtf8.size()));
    }
    if (options.caption != CaptionProperties::NetWmNameOnly) {
        // Latin-1 where the caption fits, compound text where it does not, as older programs do.
        char* list[] = {const_cast<char*>(captionUtf8.c_str())};
        XTextProperty text{};
        // A positive result counts characters that could not be converted and still sets WM_NAME;
        // a negative one leaves it unset.
        if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) >= Success) {
            XSetWMName(display, window_, &text);
            XFree(text.value);
        }
    }
    if (!options.className.empty()) {
        XClassHint hint{const_cast<char*>(options.instanceName.c_str()),
                        const_cast<char*>(options.className.c_str())};
        XSetClassHint(display, window_, &hint);
    }
    // Interned even when close requests are refused, since Serve compares each client message with
    // it.
    deleteWindowAtom_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
    if (options.takesCloseRequests) {
        Atom protocols[] = {deleteWindowAtom_};
        XSetWMProtocols(display, window_, protocols, 1);
    }
    XSelectInput(display, window_, StructureNotifyMask);
    if (options.mapped)
        XMapWindow(display, window_);
    // All requests reach the server before the thread starts, so other connections already see the
    // finished window.
    XSync(display, False);
    server_ = std::thread([this] { Serve(); });
}

TestXWindow::~TestXWindow() {
    // Joining the thread first keeps the display from being used by two threads at once.
    stop_ = true;
    if (server_.joinable())
        server_.join();
    if (!display_)
        return;
    if (!closed_)
        XDestroyWindow(display_, window_);
    if (frame_)
        XDestroyWindow(display_, frame_);
    XCloseDisplay(display_);
}

void TestXWindow::Serve() {
    Display* display = display_;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (!stop_) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteWindowAtom_ && !closed_) {
                XDestroyWindow(display, window_);
                // Syncing before closed_ is set means that once Closed() reports true, the server
                // has already destroyed the window.
                XSync(display, False);
                closed_ = true;
            }
        }
        // Waits at most 20 ms for more events, so stop_ is seen within about that time.
        poll(&connection, 1, 20);
    }
}

Placement PlacementOf(win::WindowHandle window) {
    Placement placement;
    Display* display = OpenDisplay();
    if (!display)
        return placement;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    // On failure XQueryTree returns zero and parent stays 0. The child list it allocates is freed,
    // since only the parent is wanted.
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0)
        placement.parent = parent;
    if (children)
        XFree(children);
    unsigned int border = 0, depth = 0;
    XGetGeometry(display, window, &root, &placement.x, &placement.y, &placement.width,
                 &placement.height, &border, &depth);
    XCloseDisplay(display);
    return placement;
}

std::vector<long> ReadMotifHints(win::WindowHandle window) {
    std::vector<long> hints;
    Display* display = OpenDisplay();
    if (!display)
        return hints;
    Atom hintsAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // At most five 32-bit items are read, and only if the property's type is _MOTIF_WM_HINTS
    // itself; Xlib hands format-32 data back as longs.
    if (XGetWindowProperty(display, window, hintsAtom, 0, 5, False, hintsAtom, &type, &format,
                           &count, &remaining, &data) == Success &&
        data) {
        const long* items = reinterpret_cast<const long*>(data);
        hints.assign(items, items + count);
        XFree(data);
    }
    XCloseDisplay(display);
    return hints;
}

}  // namespace zudu::testing
