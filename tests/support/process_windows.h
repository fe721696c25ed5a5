#pragma once

// The windows of another process, told apart from those of the other test programs that share
// the display (every main window of the program has the caption "zudu").

#include <string_view>
#include <vector>

namespace zudu::testing {

// The windows at the top of the display (children of the root window, as no window manager
// frames them on the shared test display) whose _NET_WM_PID names the process.
std::vector<unsigned long> TopLevelWindowsOf(long processId);

// The process's top-level window of this caption; 0 while it has none.
unsigned long TopLevelWindowOf(long processId, std::string_view captionUtf8);

}  // namespace zudu::testing
