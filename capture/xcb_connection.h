#pragma once

// A connection of our own to the X server, through XCB. Requests that name another program's
// windows go through it: XCB hands an X error (a window that has just gone away) back to the
// request that caused it, where Xlib would pass it to the process-wide error handler, which belongs
// to the program that loaded us.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace zudu::capture {

class XcbConnection {
  public:
    // Connects to $DISPLAY; Valid() tells whether that worked.
    XcbConnection();
    ~XcbConnection();
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    bool Valid() const { return screen_ != nullptr; }
    xcb_connection_t* Get() const { return connection_; }
    xcb_window_t Root() const { return screen_->root; }
    int ScreenWidth() const { return screen_->width_in_pixels; }
    int ScreenHeight() const { return screen_->height_in_pixels; }

    // The atom of the name, made when it does not exist yet; XCB_ATOM_NONE on failure.
    xcb_atom_t Atom(const std::string& name) const;

  private:
    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
};

// A reply of XCB, freed with free().
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
XcbReply<Reply> TakeReply(Reply* reply) {
    return XcbReply<Reply>(reply, &std::free);
}

}  // namespace zudu::capture
