// 雅虎翻译: the answer is not the translation but the address of a page whose element "result"
// holds it; the program reads that page itself. The address comes from a template in the settings
// ("Url"), in which {text}, {from} and {to} stand for the text and the two language codes, each
// percent-encoded. The service works between Chinese and English and between the two Chinese
// scripts. The program's page fetch waits the section's "Timeout" and answers a failure with the
// error text of the other online engines; so does the engine itself when it has no template.

#include "platform/text/utf8.h"
#include "plugins/web/online_engine.h"
#include "plugins/web/service_call.h"
#include "plugins/web/translation_error.h"

namespace zudu::plugin::web {

namespace {

constexpr std::u16string_view kSection = u"TransYahoo";

constexpr LanguageCode kYahooLanguages[] = {
    {Language::Chinese, "zh"},
    {Language::TraditionalChinese, "zt"},
    {Language::English, "en"},
};

void Fill(std::string& address, std::string_view placeholder, const std::string& value) {
    const std::string encoded = PercentEncoded(value);
    for (auto at = address.find(placeholder); at != std::string::npos;
         at = address.find(placeholder, at + encoded.size()))
        address.replace(at, placeholder.size(), encoded);
}

class YahooEngine final : public OnlineEngine {
  public:
    // Without a template there is no page to name: the answer is the error that says which
    // setting is missing, as the other online engines answer, and nothing is fetched.
    void Translate(const Request& request, const Results& results) override {
        std::string address =
            text::ToUtf8(EngineSettings(std::u16string(kSection)).String(u"Url", u""));
        if (address.empty()) {
            results.SetAnswer(ErrorAnswer(MissingSetting(kSection, u"Url")));
            return;
        }
        Fill(address, "{from}", CodeOf(request.SrcLcid));
        Fill(address, "{to}", CodeOf(request.TarLcid));
        Fill(address, "{text}", text::ToUtf8(request.Text));
        results.SetAnswer(text::FromUtf8(address));
    }

  protected:
    std::span<const LanguageCode> Languages() const override { return kYahooLanguages; }
    std::u16string TranslateText(const Request&) override { return {}; }
};

}  // namespace

}  // namespace zudu::plugin::web

ZUDU_EXPORT_ENGINE(zudu::plugin::web::YahooEngine)
