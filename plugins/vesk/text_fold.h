#pragma once

// The form in which corpus texts are compared: letter case folded (Latin, Greek, Cyrillic) and
// every run of white space or control characters one blank, without blanks at the ends.

#include <string>
#include <string_view>

namespace zudu::vesk {

std::u16string Folded(std::u16string_view text);

// Chinese, Japanese and Korean characters, which stand for words without blanks between them.
bool IsIdeographic(char16_t unit);

}  // namespace zudu::vesk
