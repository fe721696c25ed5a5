#pragma once

// The language directions of look-ups and full-text translations, as the direction combo boxes
// offer them, and the Windows LCID pair each stands for.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zudu {

struct LanguageDirection {
    std::u16string_view Text;  // e.g. "英->中"
    std::int32_t SrcLcid;
    std::int32_t TarLcid;
};

// In the order of the combo boxes.
extern const std::array<LanguageDirection, 22> kLanguageDirections;

// The text both combo boxes start at.
inline constexpr std::u16string_view kDefaultLanguageDirection = u"英->中";

// Stores the pair of the direction whose text equals `directionText` exactly; leaves both
// variables as they are when there is none.
void GetLanguagePairLcids(const std::u16string& directionText, std::int32_t& srcLcid,
                          std::int32_t& tarLcid);

}  // namespace zudu
