#include "platform/win/x_connection.h"

#include <X11/Xatom.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace zudu::win {
namespace {

// The connection of one thread, opened on its first window call and closed when the thread ends.
// Connections of different threads share nothing; Xlib (1.8 and later) guards its own process-wide
// state for threads by itself.
class ThreadConnection {
  public:
    ~ThreadConnection() { Close(); }

    Display* Get() {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0') {
            Close();
            return nullptr;
        }
        if (display_ == nullptr || name_ != name) {
            Close();
            display_ = OpenWithRetries();
            name_ = name;
        }
        return display_;
    }

    bool Owns(Display* display) const { return display != nullptr && display == display_; }

  private:
    // A busy server may refuse a connection for a moment (its queue of new connections full).
    static Display* OpenWithRetries() {
        constexpr int kAttempts = 5;
        for (int attempt = 1;; ++attempt) {
            if (Display* display = XOpenDisplay(nullptr))
                return display;
            if (attempt == kAttempts)
                return nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        }
    }

    void Close() {
        if (display_)
            XCloseDisplay(display_);
        display_ = nullptr;
        name_.clear();
    }

    Display* display_ = nullptr;
    std::string name_;
};

thread_local ThreadConnection connectionOfThisThread;

// Xlib reports an error through one handler for the whole process, and its default handler ends
// the process. Errors on our own connections are expected (the window we look at may be destroyed
// by its program at any moment) and are left to the calls' results; errors on anyone else's
// connection go on to whatever handler was installed before ours. Xlib runs the handler on the
// thread whose call received the error, so the thread's own connection is all it has to know.
XErrorHandler previousErrorHandler = nullptr;

int IgnoreErrorsOnOwnConnections(Display* display, XErrorEvent* error) {
    if (connectionOfThisThread.Owns(display))
        return 0;
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

void InstallErrorHandlerOnce() {
    static std::once_flag installed;
    std::call_once(installed,
                   [] { previousErrorHandler = XSetErrorHandler(IgnoreErrorsOnOwnConnections); });
}

}  // namespace

XConnection::XConnection() {
    InstallErrorHandlerOnce();
    display_ = connectionOfThisThread.Get();
}

XConnection::~XConnection() {
    // Whatever the call queued must reach the server before it returns. Errors it caused may come
    // back later; the handler drops them whenever they do.
    if (display_)
        XFlush(display_);
}

::Window XConnection::Root() const {
    return DefaultRootWindow(display_);
}

Atom XConnection::Intern(const char* name) const {
    return XInternAtom(display_, name, False);
}

std::optional<XConnection::Property> XConnection::ReadProperty(::Window window, Atom property,
                                                               Atom type) const {
    Property result;
    // Read the whole value in one go: the longest caption or protocol list is far below this.
    constexpr long kMaxLength32 = 1L << 20;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, property, 0, kMaxLength32, False, type, &result.type,
                           &result.format, &count, &remaining, &data) != Success) {
        return std::nullopt;
    }
    if (result.type == None) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    if (data) {
        if (result.format == 8) {
            result.bytes.assign(data, data + count);
        } else if (result.format == 32) {
            const long* items = reinterpret_cast<const long*>(data);
            result.items.assign(items, items + count);
        }
        XFree(data);
    }
    return result;
}

std::vector<::Window> XConnection::Children(::Window window) const {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    std::vector<::Window> result;
    if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0)
        return result;
    if (children) {
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

}  // namespace zudu::win
