#include "plugins/web/translation_error.h"

#include "platform/text/error_text.h"
#include "platform/text/utf8.h"

namespace zudu::plugin::web {

std::u16string ErrorAnswer(const TranslationError& error) {
    std::u16string answer = u"翻译时发生错误: ";
    if (dynamic_cast<const ServiceBusyError*>(&error) != nullptr)
        answer += u"翻译服务器繁忙 ";
    return answer + text::ErrorText(error);
}

MissingSettingError MissingSetting(std::u16string_view section, std::u16string_view key) {
    return MissingSettingError("未设置 \"config.ini\" [" + text::ToUtf8(section) + "] " +
                               text::ToUtf8(key));
}

std::string WithoutSecret(std::string text, std::string_view secret) {
    if (secret.empty())
        return text;
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
    return text;
}

}  // namespace zudu::plugin::web
