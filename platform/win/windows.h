#pragma once

// Top-level windows of other programs, as the program finds, closes and embeds them: an X11
// stand-in for FindWindow, SendMessage(WM_CLOSE), SetParent, MoveWindow and the window-style bits
// of the caption bar.
//
// Every call goes through its thread's own connection to the X server named by DISPLAY
// (x_connection.h), so the calls may be made from any thread. Without a display they find nothing
// and do nothing: the handle functions return 0 and the others false.

#include <chrono>
#include <string>
#include <string_view>

namespace zudu::win {

// An X11 window id; 0 is no window.
using WindowHandle = unsigned long;

// How long a caller waits for another program's window to come up. A cold start of the PDF
// viewer (loading the toolkit and the document) takes a few seconds on a slow machine; a window
// that has not come within this bound is taken to never come.
inline constexpr std::chrono::milliseconds kWindowAppearBound{10000};

// How long CloseWindow waits for the window to handle the close request. A program that is
// closing takes a moment; one that asks its user something first, or hangs, would keep the
// caller waiting for good, so after this bound the caller goes on without it.
inline constexpr std::chrono::milliseconds kWindowCloseBound{5000};

// The top-level window whose caption (_NET_WM_NAME in UTF-8, else WM_NAME) is exactly
// `captionUtf8`, of any program and class; 0 when there is none. With a window manager running, the
// client windows inside its frames are searched, not the frames. An empty caption finds nothing:
// the windows without a caption are many and none of them is the one sought.
WindowHandle FindWindowByCaption(std::string_view captionUtf8);

// FindWindowByCaption again and again until the window comes up or `bound` has passed; 0 then.
WindowHandle WaitForWindowByCaption(std::string_view captionUtf8,
                                    std::chrono::milliseconds bound = kWindowAppearBound);

// The caption of the window as FindWindowByCaption reads it; empty when it has none.
std::string WindowCaption(WindowHandle window);

// The role of GetClassName: the class part of the window's WM_CLASS (the second of its two
// strings); empty when it has none.
std::string WindowClassName(WindowHandle window);

// Whether the window still exists.
bool WindowExists(WindowHandle window);

// The role of SendMessage(WM_CLOSE): asks the window to close (WM_DELETE_WINDOW) and waits until
// it has been destroyed or withdrawn, at most `bound`. False when the window does not exist, does
// not take close requests, or is still up when the bound has passed.
bool CloseWindow(WindowHandle window, std::chrono::milliseconds bound = kWindowCloseBound);

// Takes away the window's caption bar and system menu (the window manager's decorations).
bool RemoveWindowDecorations(WindowHandle window);

// Readies another program's window for embedding by a toolkit: waits until its program has shown
// it, then withdraws it and waits until a window manager has let go of it, so that it is an
// unmapped child of the root window that no manager handles. A manager that still held the window
// when it is taken out of its frame would hide it as it lets go, whenever that happens to come,
// and a window still waiting to be shown would be taken back into a frame. False when the window
// is gone, or `bound` passed first.
bool TakeFromWindowManager(WindowHandle window,
                           std::chrono::milliseconds bound = kWindowAppearBound);

// The role of SetParent: makes `parent` the window's parent (0: the root window, that is a
// top-level window again) and shows it there at 0, 0.
bool SetWindowParent(WindowHandle window, WindowHandle parent);

// The role of MoveWindow: moves the window to x, y inside its parent with the given size. X has
// no empty windows, so a width or height below 1 becomes 1.
bool MoveWindow(WindowHandle window, int x, int y, int width, int height);

}  // namespace zudu::win
