// Google Cloud Translation, the basic edition (v2): the text goes out with an API key, the
// translation comes back in JSON. The key travels in a header rather than the address, so it
// never shows up where addresses are logged.

#include "platform/text/utf8.h"
#include "plugins/web/json_answer.h"
#include "plugins/web/online_engine.h"
#include "plugins/web/service_call.h"

namespace zudu::plugin::web {

namespace {

constexpr std::u16string_view kSection = u"TransGoogle";

constexpr LanguageCode kGoogleLanguages[] = {
    {Language::Chinese, "zh-CN"}, {Language::TraditionalChinese, "zh-TW"},
    {Language::English, "en"},    {Language::Russian, "ru"},
    {Language::Japanese, "ja"},   {Language::Korean, "ko"},
    {Language::French, "fr"},     {Language::German, "de"},
    {Language::Spanish, "es"},    {Language::Italian, "it"},
    {Language::Portuguese, "pt"}, {Language::Arabic, "ar"},
};

class GoogleEngine final : public OnlineEngine {
  protected:
    std::span<const LanguageCode> Languages() const override { return kGoogleLanguages; }

    std::u16string TranslateText(const Request& request) override {
        const EngineSettings settings{std::u16string(kSection)};
        const std::string key = RequiredSetting(settings, kSection, u"Key");
        const ServiceSettings service = ReadServiceSettings(settings, kDefaultUrl);
        ServiceRequest call = FormRequest(service, {{"q", text::ToUtf8(request.Text)},
                                                    {"source", CodeOf(request.SrcLcid)},
                                                    {"target", CodeOf(request.TarLcid)},
                                                    {"format", "text"}});
        call.headers = {{"X-Goog-Api-Key", key}};
        // A refusal reads {"error": {"code": 400, "message": "API key not valid. ...", ...}}.
        const nlohmann::json answer =
            AcceptedJsonAnswer(CallService(service, call), "/error/message", key);
        return text::FromUtf8(TranslationAt(answer, "/data/translations/0/translatedText"));
    }

  private:
    static constexpr std::u16string_view kDefaultUrl =
        u"https://translation.googleapis.com/language/translate/v2";
};

}  // namespace

}  // namespace zudu::plugin::web

ZUDU_EXPORT_ENGINE(zudu::plugin::web::GoogleEngine)
