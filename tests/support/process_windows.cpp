#include "tests/support/process_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/win/windows.h"

namespace zudu::testing {

std::vector<unsigned long> TopLevelWindowsOf(long processId) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return {};
    std::vector<unsigned long> windows;
    Window root, parent;
    Window* children = nullptr;
    unsigned int childCount = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &childCount) !=
        0) {
        const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        for (unsigned int i = 0; i < childCount; ++i) {
            Atom type;
            int format;
            unsigned long count, remaining;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                   &format, &count, &remaining, &data) == Success &&
                data != nullptr) {
                if (format == 32 && count == 1 &&
                    static_cast<long>(*reinterpret_cast<unsigned long*>(data)) == processId) {
                    windows.push_back(children[i]);
                }
                XFree(data);
            }
        }
        if (children != nullptr)
            XFree(children);
    }
    XCloseDisplay(display);
    return windows;
}

unsigned long TopLevelWindowOf(long processId, std::string_view captionUtf8) {
    for (const unsigned long window : TopLevelWindowsOf(processId)) {
        if (win::WindowCaption(window) == captionUtf8)
            return window;
    }
    return 0;
}

}  // namespace zudu::testing
