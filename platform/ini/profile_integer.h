#pragma once

// Integers in settings files, as the class library's INI class reads and writes them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zudu::ini {

// The number a value stands for, or nothing when it is not one. Accepted: leading blanks (the
// space character only), an optional sign, then decimal digits, or hexadecimal digits after "$",
// "x", "X", "0x" or "0X". Decimal must fit a signed 32-bit integer; hexadecimal may use all 32
// bits, so "0xFF000000" is -16777216. Anything after the digits, a blank included, makes the
// value no number.
std::optional<int32_t> ParseIntegerValue(std::u16string_view value);

// Decimal, with a minus sign when negative.
std::u16string FormatIntegerValue(int32_t value);

}  // namespace zudu::ini
