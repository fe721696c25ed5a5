#pragma once

// The languages of the program's 22 directions, from the Windows LCIDs the program hands over.
// Each engine maps them to its own service's codes.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zudu::plugin {

enum class Language {
    Chinese,  // simplified
    TraditionalChinese,
    English,
    Russian,
    Japanese,
    Korean,
    French,
    German,
    Spanish,
    Italian,
    Portuguese,
    Arabic,
};

std::optional<Language> LanguageOfLcid(std::int32_t lcid);

// The language's ISO 639-1 code; traditional Chinese is "zh-TW", simplified "zh".
std::string_view IsoCode(Language language);

// The language's ISO 639-3 code ("zho" for both scripts of Chinese, "eng").
std::string_view Iso639_3(Language language);

// True for the program's directions: two different languages of the list, one of them
// simplified Chinese.
bool IsProgramDirection(std::int32_t srcLcid, std::int32_t tarLcid);

}  // namespace zudu::plugin
