#pragma once

// Trimming and case mapping as the program's string routines need them.

#include <string>
#include <string_view>

namespace zudu::text {

// True for characters of Unicode's White_Space property and of the control class (Cc).
bool IsWhiteOrControl(char16_t unit);

// The text without white space and control characters at its ends.
std::u16string TrimWhiteAndControl(std::u16string_view text);
std::u16string TrimLeftWhiteAndControl(std::u16string_view text);
std::u16string TrimRightWhiteAndControl(std::u16string_view text);

// 8-bit text without the bytes 0 to 32 (blanks and control characters) at its ends.
std::string TrimAnsi(std::string_view text);

// Only the letters a to z become upper case; every other character or byte stays as it is.
std::string AsciiUpperCase(std::string_view text);
std::u16string AsciiUpperCase(std::u16string_view text);

}  // namespace zudu::text
