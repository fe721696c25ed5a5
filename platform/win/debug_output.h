#pragma once

// The role of OutputDebugStringW: one diagnostic line on standard error, prefixed with the time
// and the program's name. Safe to call from any thread; lines never interleave.

#include <string_view>

namespace zudu::win {

void OutputDebugLine(std::u16string_view line);

}  // namespace zudu::win
