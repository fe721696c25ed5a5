#include "plugins/baidu/baidu_request.h"

#include <random>

#include "platform/text/utf8.h"
#include "plugins/support/plugin_folder.h"
#include "plugins/web/digest.h"
#include "plugins/web/json_answer.h"
#include "plugins/web/service_call.h"
#include "plugins/web/translation_error.h"

namespace zudu::plugin::web {

namespace {

constexpr std::u16string_view kSection = u"TransBaidu";
constexpr std::u16string_view kDefaultUrl = u"https://fanyi-api.baidu.com/api/trans/vip/translate";

// Error codes that mean "later": a time-out or fault on the service's side, or too many calls.
bool IsBusyCode(const std::string& code) {
    return code == "52001" || code == "52002" || code == "54003" || code == "54005";
}

std::string Salt() {
    std::random_device random;
    return std::to_string(std::uniform_int_distribution<std::uint32_t>(10000, 999999999)(random));
}

}  // namespace

nlohmann::json CallBaidu(const BaiduCall& call) {
    const EngineSettings settings{std::u16string(kSection)};
    const std::string appId = RequiredSetting(settings, kSection, u"AppId");
    const std::string secret = RequiredSetting(settings, kSection, u"Secret");
    const ServiceSettings service = ReadServiceSettings(settings, kDefaultUrl);

    // The signature covers the text as it is, before the form encodes it.
    const std::string salt = Salt();
    std::vector<std::pair<std::string, std::string>> fields = {
        {"q", call.text}, {"from", call.from}, {"to", call.to},
        {"appid", appId}, {"salt", salt},      {"sign", Md5Hex(appId + call.text + salt + secret)}};
    // The API table: "dict" 0 shows the dictionary resource, 1 (the default) leaves it out.
    if (call.withDictionary)
        fields.emplace_back("dict", "0");
    nlohmann::json answer = AcceptedJsonAnswer(CallService(service, FormRequest(service, fields)),
                                               "/error_msg", /*secret=*/"");
    // {"error_code": "54001", "error_msg": "Invalid Sign"}; "52000" is success.
    if (const auto code = JsonText(answer, "/error_code"); code && *code != "52000") {
        const std::string message =
            WithoutSecret(JsonText(answer, "/error_msg").value_or("") + " (" + *code + ")", secret);
        if (IsBusyCode(*code))
            throw ServiceBusyError(message);
        throw TranslationError(message);
    }
    return answer;
}

std::u16string BaiduTranslation(const nlohmann::json& answer) {
    return text::FromUtf8(JoinedLines(answer, "/trans_result", "/dst"));
}

}  // namespace zudu::plugin::web
