#pragma once

// The text styles of a style set, addressed by their numbers (0, 1, ...). Items of a pane refer
// to a style by its number, so styles are only ever appended, never removed or reordered.

#include <deque>

#include "platform/rich/text_style.h"

namespace zudu::rich {

class TextStyleCollection {
  public:
    int Count() const { return static_cast<int>(styles_.size()); }

    // The style with this number; throws std::out_of_range for a number outside 0 .. Count-1.
    TextStyle& operator[](int styleNo);
    const TextStyle& operator[](int styleNo) const;

    // Appends a style with default properties and returns it; its number is Count-1 afterwards.
    TextStyle& Add();

    // The number of the first style equal to `description` (TextStyle::IsEqual), looking at
    // `baseStyleNo` first and then at every other style in ascending number; -1 when none is.
    int FindSuchStyle(int baseStyleNo, const TextStyle& description) const;

  private:
    // A deque keeps references to earlier styles valid while styles are appended.
    std::deque<TextStyle> styles_;
};

}  // namespace zudu::rich
