/*
 * Provides the X clients the capture tests play against, each on its own display connection.
 * SelectionOwner takes PRIMARY on an unmapped window and answers conversion requests from a
 * background thread, sending the bytes either whole or incrementally in 999-byte pieces.
 * MessageWindow waits, with a deadline, for a named client message. PlacedWindow puts an
 * override-redirect window at fixed coordinates. PointerHand and KeyboardHand inject input through
 * XTest, syncing after each request so the server has acted before the test goes on.
 */
#include "tests/capture/support/x_test_peers.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace zudu::testing {

namespace {

Display* OpenDisplayOrThrow() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("no X display");
    return display;
}

// A 1×1 window that is never mapped is enough to own a selection or to be a message target.
Window MakeUnmappedWindow(Display* display) {
    return XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
}

}  // namespace

// True only when DISPLAY is set and a connection actually opens.
bool DisplayAvailable() {
    if (std::getenv("DISPLAY") == nullptr)
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}

// --- SelectionOwner ---

SelectionOwner::SelectionOwner(std::string bytes, Format format)
    : display_(OpenDisplayOrThrow()),
      window_(MakeUnmappedWindow(display_)),
      bytes_(std::move(bytes)),
      format_(format) {
    // A byte written to wake_[1] ends Serve's poll and its thread.
    if (pipe(wake_) != 0)
        throw std::runtime_error("pipe");
    XSetSelectionOwner(display_, XA_PRIMARY, window_, CurrentTime);
    // Ownership is in place before the serving thread starts. From then on only that thread
    // touches display_ until the destructor has joined it.
    XSync(display_, False);
    thread_ = std::thread(&SelectionOwner::Serve, this);
}

SelectionOwner::~SelectionOwner() {
    const char stop = 1;
    [[maybe_unused]] const auto written = write(wake_[1], &stop, 1);
    thread_.join();
    close(wake_[0]);
    close(wake_[1]);
    // Destroying the owning window gives up the selection.
    XDestroyWindow(display_, window_);  // gives up the selection
    XCloseDisplay(display_);
}

bool SelectionOwner::StillOwnsSelection() const {
    // A separate connection, so display_ is never used beside the serving thread.
    Display* display = OpenDisplayOrThrow();
    const bool owns = XGetSelectionOwner(display, XA_PRIMARY) == window_;
    XCloseDisplay(display);
    return owns;
}

void SelectionOwner::Serve() {
    while (true) {
        // Events Xlib has already read into its queue do not make the socket readable again, so
        // the queue is drained before each poll.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == SelectionRequest)
                Answer(event.xselectionrequest);
            if (event.type == PropertyNotify)
                SendNextPiece(event.xproperty);
        }
        pollfd descriptors[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
        poll(descriptors, 2, -1);
        // Only the wake pipe ends the loop, and Serve returns without reading the byte.
        if (descriptors[1].revents != 0)
            return;
    }
}

void SelectionOwner::Answer(const XSelectionRequestEvent& request) {
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    // Exactly one target is offered. Any other request, TARGETS included, is refused with property
    // None.
    const Atom served = format_ == Format::LatinOneOnly ? XA_STRING : utf8;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display_;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    if (request.target == served) {
        // A requestor that names no property gets the target atom used as the property.
        const Atom property = request.property != None ? request.property : request.target;
        if (format_ == Format::Utf8Incremental) {
            // Announce the size; each deletion of the property by the requestor asks for the
            // next piece.
            XSelectInput(display_, request.requestor, PropertyChangeMask);
            incrementalRequestor_ = request.requestor;
            incrementalProperty_ = property;
            incrementalSent_ = 0;
            incrementalEnded_ = false;
            // INCR announces the total size as one 32-bit item. Xlib takes format-32 data as an
            // array of long.
            const long size = static_cast<long>(bytes_.size());
            XChangeProperty(display_, request.requestor, property,
                            XInternAtom(display_, "INCR", False), 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
        } else {
            XChangeProperty(display_, request.requestor, property, served, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bytes_.data()),
                            static_cast<int>(bytes_.size()));
        }
        reply.property = property;
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display_);
    // Counts every request answered, including refusals.
    ++answered_;
}

void SelectionOwner::SendNextPiece(const XPropertyEvent& deleted) {
    constexpr std::size_t kPieceSize = 999;  // not a multiple of a character's length
    // Only a deletion of the announced property on the requesting window asks for the next piece.
    // After the empty piece, deletions are ignored.
    if (deleted.state != PropertyDelete || deleted.window != incrementalRequestor_ ||
        deleted.atom != incrementalProperty_ || incrementalEnded_)
        return;
    // Example for 6000 bytes: six pieces of 999 bytes make 5994, then a piece of 6, then an empty
    // piece that ends the transfer.
    const std::size_t size = std::min(kPieceSize, bytes_.size() - incrementalSent_);
    XChangeProperty(display_, incrementalRequestor_, incrementalProperty_,
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes_.data() + incrementalSent_),
                    static_cast<int>(size));
    incrementalSent_ += size;
    incrementalEnded_ = size == 0;  // the empty piece ends the transfer
    XFlush(display_);
}

// --- MessageWindow ---

MessageWindow::MessageWindow()
    : display_(OpenDisplayOrThrow()), window_(MakeUnmappedWindow(display_)) {
    XSync(display_, False);
}

MessageWindow::~MessageWindow() {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

std::optional<ReceivedMessage> MessageWindow::WaitFor(const std::string& messageName,
                                                      std::chrono::milliseconds bound) {
    // Every other event read while waiting is consumed and dropped.
    const Atom wanted = XInternAtom(display_, messageName.c_str(), False);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (true) {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ClientMessage && event.xclient.window == window_ &&
                event.xclient.message_type == wanted && event.xclient.format == 32)
                return ReceivedMessage{static_cast<unsigned long>(event.xclient.data.l[0]),
                                       static_cast<unsigned long>(event.xclient.data.l[1])};
        }
        // The remaining time is recomputed on each pass, so events of other kinds cannot stretch
        // the wait beyond its bound.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd descriptor{ConnectionNumber(display_), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(left.count()));
    }
}

// --- PlacedWindow ---

PlacedWindow::PlacedWindow(int x, int y, int width, int height) : display_(OpenDisplayOrThrow()) {
    XSetWindowAttributes attributes{};
    // Override-redirect keeps a window manager from moving or decorating the window, so it lies
    // exactly at the given geometry.
    attributes.override_redirect = True;
    window_ =
        XCreateWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(display_, window_);
    XSync(display_, False);
}

PlacedWindow::~PlacedWindow() {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

bool PlacedWindow::CanGrabPointerAndKeyboard() {
    // Both grabs are released at once. The result only tells whether some other client held the
    // pointer or keyboard.
    const int pointer = XGrabPointer(display_, window_, False, ButtonPressMask, GrabModeAsync,
                                     GrabModeAsync, None, None, CurrentTime);
    const int keyboard =
        XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XUngrabPointer(display_, CurrentTime);
    XUngrabKeyboard(display_, CurrentTime);
    XSync(display_, False);
    return pointer == GrabSuccess && keyboard == GrabSuccess;
}

// --- PointerHand ---

PointerHand::PointerHand() : display_(OpenDisplayOrThrow()) {}

PointerHand::~PointerHand() {
    XCloseDisplay(display_);
}

void PointerHand::MoveTo(int x, int y) {
    // Screen -1 means the screen the pointer is currently on.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void PointerHand::Press(unsigned int button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XSync(display_, False);
}

void PointerHand::Release(unsigned int button) {
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
}

KeyboardHand::KeyboardHand() : display_(OpenDisplayOrThrow()) {}

KeyboardHand::~KeyboardHand() {
    XCloseDisplay(display_);
}

void KeyboardHand::Type(const std::string& text) {
    for (const char c : text) {
        // The keysyms of printable ASCII are the characters' own codes.
        const auto key = static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(display_, key);
        TapCode(code, XkbKeycodeToKeysym(display_, code, 0, 0) != key);
    }
}

void KeyboardHand::Tap(KeySym key) {
    TapCode(XKeysymToKeycode(display_, key), false);
}

Window KeyboardHand::FocusWindow() const {
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display_, &focus, &revertTo);
    return focus;
}

void KeyboardHand::TapCode(KeyCode code, bool shifted) {
    // Shift is pressed before the key and released after it, and XSync makes the server process
    // the events before the call returns.
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    if (shifted)
        XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    XSync(display_, False);
}

}  // namespace zudu::testing
