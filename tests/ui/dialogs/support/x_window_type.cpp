/*
 * Reads the _NET_WM_WINDOW_TYPE property of an X11 window over a display connection of its own. It
 * returns the names of the property's atoms in order, or an empty list when the display cannot be
 * opened or the property cannot be read.
 */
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
            // Each atom in the returned buffer is turned back into its name. Both the name and the
            // buffer are freed with XFree.
            char* name = XGetAtomName(display, reinterpret_cast<Atom*>(data)[i]);
            names.emplace_back(name);
            XFree(name);
        }
        XFree(data);
    }
    XCloseDisplay(display);
    return names;
}

}  // namespace zudu::testing
