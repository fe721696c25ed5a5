#include "tests/ui/dialogs/support/x_window_type.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zudu::testing {

std::vector<std::string> WindowTypes(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return {};
    std::vector<std::string> names;
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), 0,
                           16, False, XA_ATOM, &type, &format, &count, &remaining,
                           &data) == Success &&
        data != nullptr) {
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(display, reinterpret_cast<Atom*>(data)[i]);
            names.emplace_back(name);
            XFree(name);
        }
        XFree(data);
    }
    XCloseDisplay(display);
    return names;
}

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

}  // namespace zudu::testing
