#pragma once

// A style set that several panes share: their text styles and the cursor shown over links.

#include "platform/rich/text_style_collection.h"

namespace zudu::rich {

class TRVStyle {
  public:
    TextStyleCollection TextStyles;
    int JumpCursor = crHandPoint;
};

}  // namespace zudu::rich
