#pragma once

// The 8-bit code page of the program's settings files and message texts: code page 936
// (simplified Chinese, GBK). Conversions never fail: a character the other side cannot hold
// becomes a question mark, as the Windows conversion routines do with their default character.

#include <string>
#include <string_view>

namespace zudu::text {

std::u16string AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::u16string_view wide);

}  // namespace zudu::text
