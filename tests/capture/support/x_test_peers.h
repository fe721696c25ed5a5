#pragma once

// Other X11 clients for the capture tests, each with a connection of its own to the display of
// $DISPLAY: a program that owns the PRIMARY selection, a window that receives client messages,
// and a user's hand on the pointer (XTest).

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace zudu::testing {

// Owns PRIMARY with the given bytes and answers requests for them from a thread of its own, as a
// text editor does after the user highlighted something. The selection is given up on
// destruction.
class SelectionOwner {
  public:
    // Utf8Incremental hands the text over in small pieces (the INCR protocol), as owners do
    // with large selections.
    enum class Format { Utf8, LatinOneOnly, Utf8Incremental };

    explicit SelectionOwner(std::string bytes, Format format = Format::Utf8);
    ~SelectionOwner();
    SelectionOwner(const SelectionOwner&) = delete;
    SelectionOwner& operator=(const SelectionOwner&) = delete;

    Window Id() const { return window_; }
    // Whether the display still names this client's window as the owner of PRIMARY.
    bool StillOwnsSelection() const;
    int RequestsAnswered() const { return answered_; }

  private:
    void Serve();
    void Answer(const XSelectionRequestEvent& request);
    void SendNextPiece(const XPropertyEvent& deleted);

    Display* display_;
    Window window_;
    std::string bytes_;
    Format format_;
    int wake_[2];
    std::atomic<int> answered_{0};
    // The incremental transfer under way: where it goes and how much has been sent.
    Window incrementalRequestor_ = None;
    Atom incrementalProperty_ = None;
    std::size_t incrementalSent_ = 0;
    bool incrementalEnded_ = false;
    std::thread thread_;
};

struct ReceivedMessage {
    unsigned long wParam;
    unsigned long lParam;
};

// An unmapped window that collects the client messages sent to it.
class MessageWindow {
  public:
    MessageWindow();
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    Window Id() const { return window_; }
    // The next client message of that name, if one comes within the bound.
    std::optional<ReceivedMessage> WaitFor(const std::string& messageName,
                                           std::chrono::milliseconds bound);

  private:
    Display* display_;
    Window window_;
};

// A mapped window at a fixed place on the screen, not touched by any window manager.
class PlacedWindow {
  public:
    PlacedWindow(int x, int y, int width, int height);
    ~PlacedWindow();
    PlacedWindow(const PlacedWindow&) = delete;
    PlacedWindow& operator=(const PlacedWindow&) = delete;

    Window Id() const { return window_; }
    // Whether this client can take the pointer and the keyboard for itself, which fails while
    // another client holds either; both are given back at once.
    bool CanGrabPointerAndKeyboard();

  private:
    Display* display_;
    Window window_;
};

// Moves the pointer and presses its buttons as the user would (XTest).
class PointerHand {
  public:
    PointerHand();
    ~PointerHand();
    PointerHand(const PointerHand&) = delete;
    PointerHand& operator=(const PointerHand&) = delete;

    void MoveTo(int x, int y);
    void Press(unsigned int button = 1);
    void Release(unsigned int button = 1);

  private:
    Display* display_;
};

// Types on the keyboard as the user would (XTest), on the display's own keyboard map.
class KeyboardHand {
  public:
    KeyboardHand();
    ~KeyboardHand();
    KeyboardHand(const KeyboardHand&) = delete;
    KeyboardHand& operator=(const KeyboardHand&) = delete;

    // Types the characters one by one, with Shift where the map needs it (printable ASCII).
    void Type(const std::string& text);
    // Presses and releases the key of this keysym (XK_Return).
    void Tap(KeySym key);
    // The window that holds the X input focus: keys typed now go there.
    Window FocusWindow() const;

  private:
    void TapCode(KeyCode code, bool shifted);

    Display* display_;
};

// Whether a display is there to test against.
bool DisplayAvailable();

}  // namespace zudu::testing
