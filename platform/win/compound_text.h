#pragma once

// Compound text (the X encoding of COMPOUND_TEXT properties, ISO 2022 with X's escape sequences),
// as older programs write their captions in WM_NAME: ASCII and Latin-1 by default, the 94- and
// 96-character sets of ISO 8859, GB 2312, JIS X 0208 and KS C 5601 after their designations, and
// UTF-8 segments. A character that cannot be read becomes "?".

#include <string>
#include <string_view>

namespace zudu::win {

std::string CompoundTextAsUtf8(std::string_view bytes);

}  // namespace zudu::win
