// 网络中国: a machine-translation server of the user's own that speaks the LibreTranslate HTTP API.
// Which languages it serves depends on the models installed there, so the pair is checked
// against its "/languages" list, and a direction the list lacks is answered with an error that
// names it; its codes for Chinese differ between versions ("zh" and "zt", later "zh-Hans" and
// "zh-Hant"), so the code it lists is the one sent. The list and the translation share one
// time-out: a hung server is given up after it, not after twice it.

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "platform/text/utf8.h"
#include "plugins/web/json_answer.h"
#include "plugins/web/online_engine.h"
#include "plugins/web/service_call.h"
#include "plugins/web/translation_error.h"

namespace zudu::plugin::web {

namespace {

constexpr std::u16string_view kSection = u"TransWlzg";

// In order of preference; a server lists one code per language.
constexpr LanguageCode kLibreLanguages[] = {
    {Language::Chinese, "zh"},
    {Language::Chinese, "zh-Hans"},
    {Language::TraditionalChinese, "zt"},
    {Language::TraditionalChinese, "zh-Hant"},
    {Language::English, "en"},
    {Language::Russian, "ru"},
    {Language::Japanese, "ja"},
    {Language::Korean, "ko"},
    {Language::French, "fr"},
    {Language::German, "de"},
    {Language::Spanish, "es"},
    {Language::Italian, "it"},
    {Language::Portuguese, "pt"},
    {Language::Arabic, "ar"},
};

std::string Endpoint(const ServiceSettings& service, std::string_view path) {
    std::string url = service.url;
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url + std::string(path);
}

class WlzgEngine final : public OnlineEngine {
  public:
    // Without a server address, when the server cannot be asked, or when it lacks the direction,
    // the pair counts as served: the translation then gives the error that says why.
    bool SupportsPair(std::int32_t srcLcid, std::int32_t tarLcid) override {
        // What the list said belongs to the direction asked for, never to the next one.
        unservedDirection_.reset();
        sourceCode_.reset();
        targetCode_.reset();
        if (!OnlineEngine::SupportsPair(srcLcid, tarLcid))
            return false;
        const EngineSettings settings{std::u16string(kSection)};
        const ServiceSettings service = ReadServiceSettings(settings, u"");
        if (service.url.empty())
            return true;
        deadline_ = Clock::now() + service.timeout;
        nlohmann::json served;
        try {
            ServiceRequest request;
            request.method = "GET";
            request.url = Endpoint(service, "/languages");
            const auto response = CallService(service, request);
            served = nlohmann::json::parse(response.Body, nullptr, false);
            if (response.Code != 200 || !served.is_array())
                return true;
        } catch (const TranslationError&) {
            return true;
        }
        const auto source = ServedCode(served, srcLcid, nullptr);
        const auto target = source ? ServedCode(served, tarLcid, source->second) : std::nullopt;
        if (!source || !target) {
            // Served all the same: the translation says that the server lacks the direction,
            // where a pair the engine does not serve at all would leave the reader with nothing.
            unservedDirection_ = std::string(IsoCode(*LanguageOfLcid(srcLcid))) + " → " +
                                 std::string(IsoCode(*LanguageOfLcid(tarLcid)));
            return true;
        }
        sourceCode_ = source->first;
        targetCode_ = target->first;
        return true;
    }

  protected:
    std::span<const LanguageCode> Languages() const override { return kLibreLanguages; }

    std::u16string TranslateText(const Request& request) override {
        const EngineSettings settings{std::u16string(kSection)};
        ServiceSettings service = ReadServiceSettings(settings, u"");
        if (service.url.empty())
            throw MissingSetting(kSection, u"Url");
        if (unservedDirection_)
            throw TranslationError("翻译服务器没有 " + *unservedDirection_ + " 的翻译模型");
        // A deadline belongs to the call that set it, never to a later one.
        if (const auto deadline = std::exchange(deadline_, std::nullopt)) {
            const auto timeLeft =
                std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
            if (timeLeft <= std::chrono::milliseconds::zero())
                throw TranslationError("翻译服务器超时未回答");
            service.timeout = std::min(service.timeout, timeLeft);
        }
        const std::string apiKey = text::ToUtf8(settings.String(u"ApiKey", u""));

        nlohmann::json body = {{"q", text::ToUtf8(request.Text)},
                               {"source", sourceCode_.value_or(CodeOf(request.SrcLcid))},
                               {"target", targetCode_.value_or(CodeOf(request.TarLcid))},
                               {"format", "text"}};
        if (!apiKey.empty())
            body["api_key"] = apiKey;
        ServiceRequest call;
        call.url = Endpoint(service, "/translate");
        call.contentType = "application/json";
        call.body = body.dump();

        const nlohmann::json answer =
            AcceptedJsonAnswer(CallService(service, call), "/error", apiKey);
        return text::FromUtf8(TranslationAt(answer, "/translatedText"));
    }

  private:
    // The server's code for the language of `lcid` and its entry, when it lists one; a target
    // must also be among the source entry's "targets" when the server gives them.
    std::optional<std::pair<std::string, const nlohmann::json*>> ServedCode(
        const nlohmann::json& served, std::int32_t lcid, const nlohmann::json* source) const {
        const auto language = LanguageOfLcid(lcid);
        for (const LanguageCode& candidate : kLibreLanguages) {
            if (!language || candidate.language != *language)
                continue;
            for (const nlohmann::json& entry : served) {
                if (JsonText(entry, "/code") != candidate.code)
                    continue;
                if (source != nullptr && source->contains("targets")) {
                    const nlohmann::json& targets = source->at("targets");
                    if (!targets.is_array() ||
                        std::find(targets.begin(), targets.end(), candidate.code) == targets.end())
                        continue;
                }
                return std::make_pair(std::string(candidate.code), &entry);
            }
        }
        return std::nullopt;
    }

    using Clock = std::chrono::steady_clock;
    // Set when the language list was asked for: the end of the whole call.
    std::optional<Clock::time_point> deadline_;
    std::optional<std::string> sourceCode_;
    std::optional<std::string> targetCode_;
    // Set when the server's list lacks the direction asked for ("en → ko").
    std::optional<std::string> unservedDirection_;
};

}  // namespace

}  // namespace zudu::plugin::web

ZUDU_EXPORT_ENGINE(zudu::plugin::web::WlzgEngine)
