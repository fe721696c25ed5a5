#include "plugins/web/online_engine.h"

#include "plugins/web/translation_error.h"

namespace zudu::plugin::web {

std::optional<std::string> ServiceCode(std::span<const LanguageCode> codes, std::int32_t lcid) {
    const auto language = LanguageOfLcid(lcid);
    if (!language)
        return std::nullopt;
    for (const LanguageCode& entry : codes)
        if (entry.language == *language)
            return std::string(entry.code);
    return std::nullopt;
}

bool OnlineEngine::SupportsPair(std::int32_t srcLcid, std::int32_t tarLcid) {
    return IsProgramDirection(srcLcid, tarLcid) && ServiceCode(Languages(), srcLcid) &&
           ServiceCode(Languages(), tarLcid);
}

void OnlineEngine::Translate(const Request& request, const Results& results) {
    try {
        results.SetAnswer(TranslateText(request));
    } catch (const TranslationError& error) {
        results.SetAnswer(ErrorAnswer(error));
    }
}

std::string OnlineEngine::CodeOf(std::int32_t lcid) const {
    if (auto code = ServiceCode(Languages(), lcid))
        return *code;
    throw TranslationError("翻译服务不支持语言 LCID " + std::to_string(lcid));
}

}  // namespace zudu::plugin::web
