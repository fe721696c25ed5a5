#include "tests/viewer/support/x_input.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <thread>

namespace zudu::testing {
namespace {

using namespace std::chrono_literals;

class Connection {
  public:
    Connection() {
        for (int attempt = 1; attempt <= 10 && !display_; ++attempt) {
            display_ = XOpenDisplay(nullptr);
            if (!display_)
                std::this_thread::sleep_for(20ms * attempt);
        }
    }
    ~Connection() {
        if (display_)
            XCloseDisplay(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* Get() const { return display_; }

  private:
    Display* display_ = nullptr;
};

}  // namespace

void DragInWindow(win::WindowHandle window, int fromX, int fromY, int toX, int toY) {
    Connection x;
    Display* display = x.Get();
    if (!display)
        return;
    const ::Window root = DefaultRootWindow(display);
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    XRaiseWindow(display, window);
    XTranslateCoordinates(display, window, root, 0, 0, &rootX, &rootY, &child);
    XSync(display, False);

    constexpr int kSteps = 10;
    XTestFakeMotionEvent(display, -1, rootX + fromX, rootY + fromY, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(50ms);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    for (int step = 1; step <= kSteps; ++step) {
        XTestFakeMotionEvent(display, -1, rootX + fromX + (toX - fromX) * step / kSteps,
                             rootY + fromY + (toY - fromY) * step / kSteps, CurrentTime);
        XSync(display, False);
        std::this_thread::sleep_for(10ms);
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

std::optional<WindowSize> SizeOfWindow(win::WindowHandle window) {
    Connection x;
    XWindowAttributes attributes;
    if (!x.Get() || XGetWindowAttributes(x.Get(), window, &attributes) == 0)
        return std::nullopt;
    return WindowSize{attributes.width, attributes.height};
}

std::optional<std::string> ReadPrimarySelection(std::chrono::milliseconds bound) {
    Connection x;
    Display* display = x.Get();
    if (!display)
        return std::nullopt;
    if (XGetSelectionOwner(display, XA_PRIMARY) == None)
        return std::nullopt;
    const ::Window requestor =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom target = XInternAtom(display, "ZUDU_TEST_SELECTION", False);
    XConvertSelection(display, XA_PRIMARY, utf8, target, requestor, CurrentTime);
    XFlush(display);

    std::optional<std::string> text;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        XEvent event;
        if (!XCheckTypedWindowEvent(display, requestor, SelectionNotify, &event)) {
            std::this_thread::sleep_for(10ms);
            continue;
        }
        if (event.xselection.property == None)
            break;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, requestor, target, 0, 1 << 20, True, AnyPropertyType, &type,
                               &format, &count, &remaining, &data) == Success &&
            data) {
            text = std::string(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
        break;
    }
    XDestroyWindow(display, requestor);
    return text;
}

}  // namespace zudu::testing
