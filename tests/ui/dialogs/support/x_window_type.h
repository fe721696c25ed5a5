#pragma once

// What a window manager reads from a window, read the same way (kept apart from Qt's headers,
// which clash with Xlib's macros).

#include <string>
#include <vector>

namespace zudu::testing {

// The names of the atoms in the window's _NET_WM_WINDOW_TYPE.
std::vector<std::string> WindowTypes(unsigned long window);

}  // namespace zudu::testing
