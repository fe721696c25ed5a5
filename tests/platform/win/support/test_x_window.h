#pragma once

// A real top-level X window of the test's own, with a caption, served by a thread of its own like
// any other program's window: it answers a close request (WM_DELETE_WINDOW) by destroying itself.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/windows.h"

struct _XDisplay;

namespace zudu::testing {

class TestXWindow {
  public:
    // Which caption properties the window carries: programs of this century set both, older
    // ones only WM_NAME (in Latin-1 or compound text).
    enum class CaptionProperties { Both, NetWmNameOnly, WmNameOnly };

    struct Options {
        CaptionProperties caption = CaptionProperties::Both;
        bool takesCloseRequests = true;
        bool mapped = true;
        // Put the window into a frame window without a caption and mark it managed (WM_STATE),
        // as a window manager does with every top-level window.
        bool insideFrame = false;
        // The instance and class names of WM_CLASS; none when the class is empty.
        std::string instanceName{};
        std::string className{};
    };

    explicit TestXWindow(const std::string& captionUtf8);
    TestXWindow(const std::string& captionUtf8, Options options);
    ~TestXWindow();
    TestXWindow(const TestXWindow&) = delete;
    TestXWindow& operator=(const TestXWindow&) = delete;

    // False when there is no X server to put the window on.
    bool Ok() const { return window_ != 0; }
    win::WindowHandle Handle() const { return window_; }
    // Whether the window has received a close request and destroyed itself.
    bool Closed() const { return closed_; }

  private:
    void Serve();

    _XDisplay* display_ = nullptr;
    win::WindowHandle window_ = 0;
    win::WindowHandle frame_ = 0;
    unsigned long deleteWindowAtom_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> closed_{false};
    std::thread server_;
};

// The parent and geometry of a window, read straight from the server.
struct Placement {
    win::WindowHandle parent = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0;
};
Placement PlacementOf(win::WindowHandle window);

// The five items of the window's _MOTIF_WM_HINTS; empty when it has none.
std::vector<long> ReadMotifHints(win::WindowHandle window);

}  // namespace zudu::testing
