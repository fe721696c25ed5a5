// Baidu's general text translation API: translations for the program's directions, and for a
// word from English or Chinese also the dictionary resource the API adds to its answer.

#include "platform/text/error_text.h"
#include "platform/text/utf8.h"
#include "plugins/baidu/baidu_dictionary.h"
#include "plugins/baidu/baidu_request.h"
#include "plugins/web/online_engine.h"
#include "plugins/web/translation_error.h"

namespace zudu::plugin::web {

namespace {

constexpr LanguageCode kBaiduLanguages[] = {
    {Language::Chinese, "zh"},    {Language::TraditionalChinese, "cht"},
    {Language::English, "en"},    {Language::Russian, "ru"},
    {Language::Japanese, "jp"},   {Language::Korean, "kor"},
    {Language::French, "fra"},    {Language::German, "de"},
    {Language::Spanish, "spa"},   {Language::Italian, "it"},
    {Language::Portuguese, "pt"}, {Language::Arabic, "ara"},
};

constexpr std::u16string_view kDictionaryName = u"百度词典: ";

class BaiduEngine final : public OnlineEngine {
  public:
    // The service gives dictionary resources only for words from English or Chinese; other
    // directions have no senses. A failure of the service is shown in the dictionary pane; a
    // dictionary without its key is only not set up, which the program tells the reader once.
    void LookUp(const Request& request, const Results& results) override {
        const std::string from = CodeOf(request.SrcLcid);
        if (from != "en" && from != "zh")
            return;
        try {
            const auto answer = CallBaidu({text::ToUtf8(request.Text), from,
                                           CodeOf(request.TarLcid), /*withDictionary=*/true});
            AddBaiduSenses(answer, request.Text, results);
        } catch (const MissingSettingError& missing) {
            throw EngineNotSetUp(std::u16string(kDictionaryName) + text::ErrorText(missing));
        } catch (const TranslationError& error) {
            results.AddErrorSection(request.Text,
                                    std::u16string(kDictionaryName) + text::ErrorText(error));
        }
    }

  protected:
    std::span<const LanguageCode> Languages() const override { return kBaiduLanguages; }

    std::u16string TranslateText(const Request& request) override {
        return BaiduTranslation(CallBaidu(
            {text::ToUtf8(request.Text), CodeOf(request.SrcLcid), CodeOf(request.TarLcid)}));
    }
};

}  // namespace

}  // namespace zudu::plugin::web

ZUDU_EXPORT_ENGINE(zudu::plugin::web::BaiduEngine)
