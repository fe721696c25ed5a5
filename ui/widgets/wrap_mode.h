#pragma once

// Qt lays out a word that is longer than its line in time that grows with the square of the
// word's length: a highlighted megabyte without a blank would hold the window for minutes. Text
// boxes that show such a word wrap it anywhere; all others keep wrapping at word boundaries.

#include <string_view>

class QTextEdit;

namespace zudu::ui {

// Longer runs without white space are wrapped anywhere.
inline constexpr std::size_t kLongestWordWrappedAtBoundaries = 2000;

bool HasOverlongWord(std::u16string_view text);

// Sets the box's wrap mode for a text with (or without) an overlong word.
void FitWrapMode(QTextEdit& box, bool overlongWord);

}  // namespace zudu::ui
