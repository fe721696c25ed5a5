#include "plugins/web/json_answer.h"

#include <utility>

#include "plugins/web/service_call.h"
#include "plugins/web/translation_error.h"

namespace zudu::plugin::web {

nlohmann::json ParseJsonAnswer(const std::string& body) {
    nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        throw TranslationError("无法读取翻译服务器的回答");
    return answer;
}

std::optional<std::string> JsonText(const nlohmann::json& answer, const char* pointer) {
    const nlohmann::json::json_pointer path(pointer);
    if (!answer.contains(path))
        return std::nullopt;
    const nlohmann::json& value = answer.at(path);
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return std::to_string(value.get<long long>());
    return std::nullopt;
}

std::string JoinedLines(const nlohmann::json& answer, const char* arrayPointer,
                        const char* itemPointer) {
    const nlohmann::json::json_pointer where(arrayPointer);
    if (!answer.contains(where) || !answer.at(where).is_array() || answer.at(where).empty())
        throw TranslationError("翻译服务器的回答中没有译文");
    std::string joined;
    for (const nlohmann::json& line : answer.at(where)) {
        if (!joined.empty())
            joined += '\n';
        joined += JsonText(line, itemPointer).value_or("");
    }
    return joined;
}

std::string ErrorMessageOf(const net::HttpResponse& response, const char* pointer) {
    const nlohmann::json answer = nlohmann::json::parse(response.Body, nullptr, false);
    if (!answer.is_discarded()) {
        if (auto message = JsonText(answer, pointer))
            return *message;
    }
    return StatusText(response);
}

nlohmann::json AcceptedJsonAnswer(const net::HttpResponse& response, const char* errorPointer,
                                  std::string_view secret) {
    if (response.Code != 200)
        throw TranslationError(WithoutSecret(ErrorMessageOf(response, errorPointer), secret));
    return ParseJsonAnswer(response.Body);
}

std::string TranslationAt(const nlohmann::json& answer, const char* pointer) {
    auto translation = JsonText(answer, pointer);
    if (!translation)
        throw TranslationError("翻译服务器的回答中没有译文");
    return std::move(*translation);
}

}  // namespace zudu::plugin::web
