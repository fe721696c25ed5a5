#include "capture/mouse_hook.h"

#include <X11/Xatom.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

#include "capture/capture_messages.h"
#include "capture/capture_settings.h"
#include "capture/registered_message.h"

namespace zudu::capture {

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned int kAnyButtonMask = Button1Mask | Button2Mask | Button3Mask;

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

struct Pointer {
    int x = 0;
    int y = 0;
    bool buttonDown = false;
};

}  // namespace

struct MouseHook::Connection {
    DisplayHandle display;    // the events
    win::XConnection sender;  // the messages
    int inputOpcode = 0;
    int fixesEventBase = 0;
    int wakeRead = -1;
    xcb_atom_t mouseHookMessage = XCB_ATOM_NONE;
    xcb_atom_t highlightMessage = XCB_ATOM_NONE;

    Pointer QueryPointer() const {
        Window root, child;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned int mask = 0;
        XQueryPointer(display.get(), DefaultRootWindow(display.get()), &root, &child, &rootX,
                      &rootY, &windowX, &windowY, &mask);
        return {rootX, rootY, (mask & kAnyButtonMask) != 0};
    }
};

namespace {

bool SelectRawMouseEvents(Display* display, int& opcode) {
    int firstEvent = 0, firstError = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError))
        return false;
    // Version 2.1 delivers raw events to every client that asks, whoever grabs the pointer.
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || (major == 2 && minor < 1))
        return false;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    return true;
}

bool SelectSelectionOwnerChanges(Display* display, int& eventBase) {
    int errorBase = 0;
    if (!XFixesQueryExtension(display, &eventBase, &errorBase))
        return false;
    int major = 0, minor = 0;
    XFixesQueryVersion(display, &major, &minor);
    XFixesSelectSelectionInput(display, DefaultRootWindow(display), XA_PRIMARY,
                               XFixesSetSelectionOwnerNotifyMask);
    return true;
}

}  // namespace

MouseHook::~MouseHook() {
    Stop();
}

bool MouseHook::Start(unsigned long target) {
    std::lock_guard lock(mutex_);
    target_ = target;
    if (thread_.joinable())
        return true;

    auto connection = std::make_unique<Connection>();
    connection->display.reset(XOpenDisplay(nullptr));
    if (!connection->display || !connection->sender.Ok())
        return false;
    Display* display = connection->display.get();
    if (!SelectRawMouseEvents(display, connection->inputOpcode) ||
        !SelectSelectionOwnerChanges(display, connection->fixesEventBase))
        return false;
    XFlush(display);
    connection->mouseHookMessage = connection->sender.Intern(kMouseHookCaptureMessageName);
    connection->highlightMessage = connection->sender.Intern(kHighlightCaptureMessageName);

    int wake[2];
    if (pipe(wake) != 0)
        return false;
    connection->wakeRead = wake[0];
    wakeWrite_ = wake[1];
    thread_ = std::thread(&MouseHook::Run, this, std::move(connection));
    return true;
}

bool MouseHook::Stop() {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable())
        return false;
    const char stop = 1;
    [[maybe_unused]] const auto written = write(wakeWrite_, &stop, 1);
    thread_.join();
    close(wakeWrite_);
    wakeWrite_ = -1;
    return true;
}

void MouseHook::Run(std::unique_ptr<Connection> connection) {
    Display* display = connection->display.get();
    bool pointerMoving = false;  // moved and not yet at rest for the mouse delay
    Clock::time_point restDeadline;
    bool highlightPending = false;  // a selection made during a drag

    const auto send = [&](xcb_atom_t message, std::uint32_t wParam, std::uint32_t lParam) {
        if (const unsigned long target = target_.load())
            SendRegisteredMessage(connection->sender, target, {message, wParam, lParam});
    };
    const auto sendHighlight = [&](const Pointer& pointer) {
        const auto position = static_cast<std::uint32_t>(pointer.x & 0xFFFF) |
                              (static_cast<std::uint32_t>(pointer.y & 0xFFFF) << 16);
        send(connection->highlightMessage, kHighlightKindText, position);
    };

    const auto handle = [&](XEvent& event) {
        if (event.type == connection->fixesEventBase + XFixesSelectionNotify) {
            const auto& change = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
            if (change.selection != XA_PRIMARY || change.owner == None)
                return;
            const Pointer pointer = connection->QueryPointer();
            highlightPending = pointer.buttonDown;
            if (!highlightPending)
                sendHighlight(pointer);
            return;
        }
        if (event.type != GenericEvent || event.xcookie.extension != connection->inputOpcode)
            return;
        if (!XGetEventData(display, &event.xcookie))
            return;
        switch (event.xcookie.evtype) {
            case XI_RawMotion:
                pointerMoving = true;
                restDeadline = Clock::now() + Settings().MouseDelay();
                break;
            case XI_RawButtonRelease:
                if (highlightPending) {
                    highlightPending = false;
                    sendHighlight(connection->QueryPointer());
                }
                break;
            default:
                break;
        }
        XFreeEventData(display, &event.xcookie);
    };

    while (true) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            handle(event);
        }
        int waitMs = -1;
        if (pointerMoving) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(restDeadline - Clock::now());
            if (left.count() <= 0) {
                pointerMoving = false;
                if (Settings().mouseCapture) {
                    const Pointer pointer = connection->QueryPointer();
                    send(connection->mouseHookMessage, static_cast<std::uint32_t>(pointer.x),
                         static_cast<std::uint32_t>(pointer.y));
                }
                continue;
            }
            waitMs = static_cast<int>(left.count());
        }
        pollfd descriptors[2] = {{ConnectionNumber(display), POLLIN, 0},
                                 {connection->wakeRead, POLLIN, 0}};
        poll(descriptors, 2, waitMs);
        if (descriptors[1].revents != 0)
            break;
    }
    close(connection->wakeRead);
}

MouseHook& TheMouseHook() {
    static MouseHook hook;
    return hook;
}

}  // namespace zudu::capture
