// Youdao's open text translation API with the v3 signature: a signed form, a JSON answer whose
// "errorCode" is "0" on success and whose "translation" lists the translated lines.

#include <chrono>
#include <random>

#include "platform/text/utf8.h"
#include "plugins/web/json_answer.h"
#include "plugins/web/online_engine.h"
#include "plugins/web/service_call.h"
#include "plugins/web/translation_error.h"
#include "plugins/youdao/youdao_error_codes.h"
#include "plugins/youdao/youdao_signature.h"

namespace zudu::plugin::web {

namespace {

constexpr std::u16string_view kSection = u"TransYoudao";
constexpr std::u16string_view kDefaultUrl = u"https://openapi.youdao.com/api";

constexpr LanguageCode kYoudaoLanguages[] = {
    {Language::Chinese, "zh-CHS"}, {Language::TraditionalChinese, "zh-CHT"},
    {Language::English, "en"},     {Language::Russian, "ru"},
    {Language::Japanese, "ja"},    {Language::Korean, "ko"},
    {Language::French, "fr"},      {Language::German, "de"},
    {Language::Spanish, "es"},     {Language::Italian, "it"},
    {Language::Portuguese, "pt"},  {Language::Arabic, "ar"},
};

// "访问频率受限" and the like: the account is sending too fast or the service is overloaded.
bool IsBusyCode(const std::string& code) {
    return code == "411" || code == "412" || code == "500";
}

std::string Uuid() {
    std::random_device random;
    std::uniform_int_distribution<int> digit(0, 15);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string uuid;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            uuid += '-';
        uuid += kHex[digit(random)];
    }
    return uuid;
}

class YoudaoEngine final : public OnlineEngine {
  protected:
    std::span<const LanguageCode> Languages() const override { return kYoudaoLanguages; }

    std::u16string TranslateText(const Request& request) override {
        const EngineSettings settings{std::u16string(kSection)};
        const std::string appKey = RequiredSetting(settings, kSection, u"AppKey");
        const std::string appSecret = RequiredSetting(settings, kSection, u"AppSecret");
        const ServiceSettings service = ReadServiceSettings(settings, kDefaultUrl);

        const std::string text = text::ToUtf8(request.Text);
        const std::string from = CodeOf(request.SrcLcid);
        const std::string to = CodeOf(request.TarLcid);
        // The service refuses a salt it has seen (its error 207), also after it answered busy:
        // every try is signed anew, with a salt and time of its own.
        const auto signedRequest = [&] {
            const std::string salt = Uuid();
            const std::string currentTime =
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
            return FormRequest(
                service, {{"q", text},
                          {"from", from},
                          {"to", to},
                          {"appKey", appKey},
                          {"salt", salt},
                          {"sign", YoudaoSignature(appKey, text, salt, currentTime, appSecret)},
                          {"signType", "v3"},
                          {"curtime", currentTime}});
        };

        const auto response = CallService(service, signedRequest);
        if (response.Code != 200)
            throw TranslationError(StatusText(response));
        const nlohmann::json answer = ParseJsonAnswer(response.Body);
        const std::string code = JsonText(answer, "/errorCode").value_or("");
        if (code != "0") {
            const std::string message = YoudaoErrorText(code);
            if (IsBusyCode(code))
                throw ServiceBusyError(message);
            throw TranslationError(message);
        }
        return text::FromUtf8(JoinedLines(answer, "/translation", ""));
    }
};

}  // namespace

}  // namespace zudu::plugin::web

ZUDU_EXPORT_ENGINE(zudu::plugin::web::YoudaoEngine)
