#pragma once

// The small text rules of the profile format: which characters are blanks around names and
// values, how names compare, and what part of a caller's string reaches the file.

#include <string>
#include <string_view>

namespace zudu::ini {

// Unicode white space, plus U+001A (the old end-of-file mark that editors leave behind).
bool IsProfileBlank(char16_t unit);

std::u16string_view TrimProfileBlanks(std::u16string_view text);

// Section and key names match without regard to letter case, for every script that has case.
bool SameName(std::u16string_view left, std::u16string_view right);

// The profile calls take zero-terminated strings, so a string ends at its first zero character.
std::u16string_view UpToFirstZero(std::u16string_view text);

// A value is one line of the file: it ends before its first line break, so that no text a user
// typed can add lines (keys or sections) of its own. That is also all a reader would get back.
std::u16string_view UpToFirstLineBreak(std::u16string_view text);

}  // namespace zudu::ini
