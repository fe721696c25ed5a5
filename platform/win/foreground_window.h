#pragma once

// The role of GetForegroundWindow: the window the user is working in, that is the X window that
// holds the input focus, or, when the focus lies in a window without a class (a toolkit's inner
// window), the nearest of its ancestors that has one. An embedded window of another program
// counts as the foreground window while it has the focus.

#include "platform/win/windows.h"

namespace zudu::win {

// 0 when no window has the focus, or without a display.
WindowHandle ForegroundWindow();

}  // namespace zudu::win
