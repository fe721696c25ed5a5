#pragma once

// What a user does to a window, done through the X server's test extension so that the program
// under test sees ordinary mouse input, and what it leaves in the PRIMARY selection.

#include <chrono>
#include <optional>
#include <string>

#include "platform/win/windows.h"

namespace zudu::testing {

// Raises the window and drags the mouse with the left button held from one point to another,
// both in the window's own coordinates.
void DragInWindow(win::WindowHandle window, int fromX, int fromY, int toX, int toY);

// The size of the window; nothing when it is gone.
struct WindowSize {
    int width = 0;
    int height = 0;
};
std::optional<WindowSize> SizeOfWindow(win::WindowHandle window);

// The text of the PRIMARY selection in UTF-8; nothing when no one holds it or the holder does not
// answer within `bound`.
std::optional<std::string> ReadPrimarySelection(std::chrono::milliseconds bound);

}  // namespace zudu::testing
