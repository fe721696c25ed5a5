#pragma once

// A connection to the X server, through XCB: the one way the program and the capture library talk
// to X. XCB hands an X error (a window that has just gone away, say) back to the request that
// caused it, or leaves it in the connection's queue, where Xlib would pass it to the process-wide
// error handler, which the program that loaded the capture library may have taken for itself.
//
// Either a connection of the object's own (the capture library's hook and selection reader wait
// for events on theirs), or the calling thread's connection, kept for the thread's life, so that
// frequent window calls (moving an embedded window on every timer tick) neither lock nor connect
// each time.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zudu::win {

class XConnection {
  public:
    // Connects to the server named by DISPLAY; Ok() tells whether that worked.
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    // The calling thread's connection, made on first use and made again when DISPLAY has changed
    // or the connection broke. Errors left in its queue are dropped at every call.
    static const XConnection& OfThisThread();

    bool Ok() const { return screen_ != nullptr; }
    xcb_connection_t* Get() const { return connection_; }
    xcb_window_t Root() const { return screen_->root; }
    int ScreenWidth() const { return screen_->width_in_pixels; }
    int ScreenHeight() const { return screen_->height_in_pixels; }

    // The atom of the name, made when it does not exist yet; XCB_ATOM_NONE on failure.
    xcb_atom_t Intern(std::string_view name) const;

    // The value of a property of the given type (XCB_GET_PROPERTY_TYPE_ANY for any): its bytes
    // in format 8, its items in format 32; nothing when the window or the property does not
    // exist.
    struct Property {
        xcb_atom_t type = XCB_ATOM_NONE;
        int format = 0;
        std::vector<std::uint8_t> bytes;   // format 8
        std::vector<std::uint32_t> items;  // format 32
    };
    std::optional<Property> ReadProperty(xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY) const;

    // The children of `window` from the bottom of the stacking order to the top.
    std::vector<xcb_window_t> Children(xcb_window_t window) const;

  private:
    void Connect();
    void Disconnect();
    // Drops the events and errors that came in on the connection.
    void DropQueuedEvents() const;

    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    std::string display_;  // DISPLAY when connected
};

// A reply of XCB, freed with free().
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
XcbReply<Reply> TakeReply(Reply* reply) {
    return XcbReply<Reply>(reply, &std::free);
}

}  // namespace zudu::win
