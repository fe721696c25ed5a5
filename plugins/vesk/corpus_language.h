#pragma once

// Language tags of TMX and TBX files ("EN-us", "zh-Hans-CN", "zh-TW") in the form the index
// keeps and the program's LCIDs map to: the plug-ins' ISO code ("en", "zh", "zh-TW").

#include <cstdint>
#include <string>
#include <string_view>

namespace zudu::vesk {

// Chinese of Taiwan, Hong Kong, Macao or in traditional script gives "zh-TW", other Chinese
// "zh"; other tags their primary language in lower case.
std::string CorpusLanguage(std::string_view tag);

// The corpus language of an LCID of the program's directions; empty for others.
std::string CorpusLanguageOfLcid(std::int32_t lcid);

}  // namespace zudu::vesk
