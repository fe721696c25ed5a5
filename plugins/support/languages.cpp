#include "plugins/support/languages.h"

#include <array>
#include <utility>

namespace zudu::plugin {

namespace {

struct LanguageInfo {
    std::int32_t Lcid;
    Language Value;
    std::string_view Iso;
    std::string_view Iso3;
};

constexpr std::array<LanguageInfo, 12> kLanguages = {{
    {2052, Language::Chinese, "zh", "zho"},
    {1028, Language::TraditionalChinese, "zh-TW", "zho"},
    {1033, Language::English, "en", "eng"},
    {1049, Language::Russian, "ru", "rus"},
    {1041, Language::Japanese, "ja", "jpn"},
    {1042, Language::Korean, "ko", "kor"},
    {1036, Language::French, "fr", "fra"},
    {1031, Language::German, "de", "deu"},
    {3082, Language::Spanish, "es", "spa"},
    {1040, Language::Italian, "it", "ita"},
    {2070, Language::Portuguese, "pt", "por"},
    {5121, Language::Arabic, "ar", "ara"},
}};

}  // namespace

std::optional<Language> LanguageOfLcid(std::int32_t lcid) {
    for (const auto& info : kLanguages)
        if (info.Lcid == lcid)
            return info.Value;
    return std::nullopt;
}

const LanguageInfo& InfoOf(Language language) {
    for (const auto& info : kLanguages)
        if (info.Value == language)
            return info;
    return kLanguages.front();
}

std::string_view IsoCode(Language language) {
    return InfoOf(language).Iso;
}

std::string_view Iso639_3(Language language) {
    return InfoOf(language).Iso3;
}

bool IsProgramDirection(std::int32_t srcLcid, std::int32_t tarLcid) {
    const auto src = LanguageOfLcid(srcLcid);
    const auto tar = LanguageOfLcid(tarLcid);
    return src && tar && src != tar && (src == Language::Chinese || tar == Language::Chinese);
}

}  // namespace zudu::plugin
