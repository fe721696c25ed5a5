#pragma once

// The connection to the X server that a window call uses. Each thread has a connection of its
// own, kept for the thread's life, so the window functions need no lock and may run on any thread,
// and the frequent calls (moving an embedded window on every timer tick) do not open a connection
// each time. X errors on these connections (a window that has gone away in the meantime) are
// ignored instead of ending the process; the functions learn of them from their calls' results.

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace zudu::win {

class XConnection {
  public:
    // The thread's connection to the server named by DISPLAY (connecting when there is none yet
    // or DISPLAY has changed); Ok() is false when there is no server to connect to.
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool Ok() const { return display_ != nullptr; }
    Display* Get() const { return display_; }
    ::Window Root() const;

    Atom Intern(const char* name) const;

    // The raw value of a property of the given type (AnyPropertyType for any) in 8-, 16- or
    // 32-bit items (32-bit items come as longs, as Xlib hands them over); nothing when the window
    // or the property does not exist.
    struct Property {
        Atom type = None;
        int format = 0;
        std::vector<unsigned char> bytes;  // format 8
        std::vector<long> items;           // format 32
    };
    std::optional<Property> ReadProperty(::Window window, Atom property,
                                         Atom type = AnyPropertyType) const;

    // The children of `window` from the bottom of the stacking order to the top.
    std::vector<::Window> Children(::Window window) const;

  private:
    Display* display_ = nullptr;  // owned by the thread, not by this object
};

}  // namespace zudu::win
