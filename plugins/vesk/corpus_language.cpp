#include "plugins/vesk/corpus_language.h"

#include <cctype>

#include "plugins/support/languages.h"

namespace zudu::vesk {

std::string CorpusLanguage(std::string_view tag) {
    std::string lower;
    for (char c : tag)
        lower += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto primary = lower.substr(0, lower.find('-'));
    if (primary != "zh")
        return primary;
    for (std::string_view traditional : {"-hant", "-tw", "-hk", "-mo"})
        if (lower.find(traditional) != std::string::npos)
            return "zh-TW";
    return "zh";
}

std::string CorpusLanguageOfLcid(std::int32_t lcid) {
    const auto language = plugin::LanguageOfLcid(lcid);
    return language ? std::string(plugin::IsoCode(*language)) : std::string();
}

}  // namespace zudu::vesk
