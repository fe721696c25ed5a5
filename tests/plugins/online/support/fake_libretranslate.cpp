#include <algorithm>
#include <nlohmann/json.hpp>

#include "tests/plugins/online/support/fake_services.h"

namespace zudu::testing {

namespace {

void LibreError(httplib::Response& response, int status, const std::string& message) {
    AnswerJson(response, nlohmann::json{{"error", message}}.dump(), status);
}

std::vector<LibreLanguage> Languages(const std::string& chinese, const std::string& traditional) {
    return {{chinese, {"en", "ja", traditional}},
            {traditional, {"en", chinese}},
            {"en", {chinese, traditional, "ja"}},
            {"ja", {"en", chinese}}};
}

}  // namespace

std::vector<LibreLanguage> LibreLanguagesOld() {
    return Languages("zh", "zt");
}

std::vector<LibreLanguage> LibreLanguagesNew() {
    return Languages("zh-Hans", "zh-Hant");
}

void ServeLibreTranslate(FakeService& service, const std::string& apiKey,
                         const std::vector<LibreLanguage>& languages) {
    service.Get(
        "/languages",
        [languages](const httplib::Request&, httplib::Response& response) {
            nlohmann::json list = nlohmann::json::array();
            for (const LibreLanguage& language : languages)
                list.push_back({{"code", language.code},
                                {"name", language.code},
                                {"targets", language.targets}});
            AnswerJson(response, list.dump());
        },
        /*modeApplies=*/false);
    service.Post("/translate", [apiKey, languages](const httplib::Request& request,
                                                   httplib::Response& response) {
        const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.contains("q"))
            return LibreError(response, 400, "Invalid request: missing q parameter");
        if (!apiKey.empty() && body.value("api_key", "") != apiKey)
            return LibreError(response, 403, "Invalid API key");
        const std::string source = body.value("source", "");
        const std::string target = body.value("target", "");
        const auto served = std::find_if(languages.begin(), languages.end(),
                                         [&](const LibreLanguage& l) { return l.code == source; });
        if (served == languages.end())
            return LibreError(response, 400, source + " is not supported");
        if (std::find(served->targets.begin(), served->targets.end(), target) ==
            served->targets.end())
            return LibreError(response, 400, target + " is not supported");
        AnswerJson(response,
                   nlohmann::json{{"translatedText", FakeTranslation(body.value("q", ""), target)}}
                       .dump());
    });
}

}  // namespace zudu::testing
