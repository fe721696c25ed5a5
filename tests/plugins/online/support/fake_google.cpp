#include <nlohmann/json.hpp>
#include <set>

#include "tests/plugins/online/support/fake_services.h"

namespace zudu::testing {

namespace {

void GoogleError(httplib::Response& response, int code, const std::string& message,
                 const std::string& status) {
    AnswerJson(response,
               nlohmann::json{{"error", {{"code", code}, {"message", message}, {"status", status}}}}
                   .dump(),
               code);
}

}  // namespace

void ServeGoogle(FakeService& service, const std::string& key) {
    service.Post("/language/translate/v2", [key](const httplib::Request& request,
                                                 httplib::Response& response) {
        static const std::set<std::string> languages = {
            "zh-CN", "zh", "zh-TW", "en", "ru", "ja", "ko", "fr", "de", "es", "it", "pt", "ar"};
        const std::string given = request.has_header("X-Goog-Api-Key")
                                      ? request.get_header_value("X-Goog-Api-Key")
                                      : request.get_param_value("key");
        if (given != key)
            return GoogleError(response, 400, "API key not valid. Please pass a valid API key.",
                               "INVALID_ARGUMENT");
        const std::string text = request.get_param_value("q");
        const std::string source = request.get_param_value("source");
        const std::string target = request.get_param_value("target");
        if (!request.has_param("q") || target.empty())
            return GoogleError(response, 400, "Required Text", "INVALID_ARGUMENT");
        if (!languages.count(target) || (!source.empty() && !languages.count(source)))
            return GoogleError(response, 400, "Bad language pair: " + source + "|" + target,
                               "INVALID_ARGUMENT");
        AnswerJson(
            response,
            nlohmann::json{
                {"data", {{"translations", {{{"translatedText", FakeTranslation(text, target)}}}}}}}
                .dump());
    });
}

}  // namespace zudu::testing
