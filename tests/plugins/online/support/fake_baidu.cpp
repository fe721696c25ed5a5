#include <nlohmann/json.hpp>
#include <set>

#include "tests/plugins/online/support/fake_services.h"

namespace zudu::testing {

namespace {

void BaiduError(httplib::Response& response, const std::string& code, const std::string& message) {
    AnswerJson(response, nlohmann::json{{"error_code", code}, {"error_msg", message}}.dump());
}

// The dictionary resource, as JSON text inside the answer, for the words the fake knows.
std::string Dictionary(const std::string& text, const std::string& from) {
    nlohmann::json symbols;
    if (text == "apple" && from == "en") {
        symbols = nlohmann::json::array(
            {{{"ph_en", "ˈæpl"},
              {"ph_am", "ˈæpəl"},
              {"parts", {{{"part", "n."}, {"means", {"苹果", "苹果树", "苹果公司"}}}}}}});
    } else if (text == "苹果" && from == "zh") {
        symbols = nlohmann::json::array(
            {{{"word_symbol", "píng guǒ"},
              {"parts",
               {{{"part_name", "名"},
                 {"means", {{{"text", "apple"}, {"part", "n."}, {"word_mean", "apple"}}}}}}}}});
    } else {
        return "";
    }
    return nlohmann::json{
        {"lang", "1"},
        {"word_result", {{"simple_means", {{"word_name", text}, {"symbols", symbols}}}}}}
        .dump();
}

}  // namespace

void ServeBaidu(FakeService& service, const std::string& appId, const std::string& secret) {
    service.Post("/api/trans/vip/translate", [appId, secret](const httplib::Request& request,
                                                             httplib::Response& response) {
        static const std::set<std::string> languages = {"zh",  "cht", "en",  "ru", "jp", "kor",
                                                        "fra", "de",  "spa", "it", "pt", "ara"};
        for (const char* field : {"q", "from", "to", "appid", "salt", "sign"})
            if (request.get_param_value(field).empty())
                return BaiduError(response, "54000", "PARAM_FROM_TO_OR_Q_EMPTY");
        const std::string text = request.get_param_value("q");
        const std::string salt = request.get_param_value("salt");
        if (request.get_param_value("appid") != appId)
            return BaiduError(response, "52003", "UNAUTHORIZED USER");
        if (request.get_param_value("sign") != HexDigest(EVP_md5(), appId + text + salt + secret))
            return BaiduError(response, "54001", "Invalid Sign");
        const std::string from = request.get_param_value("from");
        const std::string to = request.get_param_value("to");
        if (!languages.count(from) || !languages.count(to))
            return BaiduError(response, "58001", "INVALID_TO_PARAM");
        if (text == "busy")
            return BaiduError(response, "54003", "Invalid Access Limit");
        nlohmann::json line = {{"src", text}, {"dst", FakeTranslation(text, to)}};
        if (request.get_param_value("dict") == "0")
            line["dict"] = Dictionary(text, from);
        AnswerJson(response,
                   nlohmann::json{{"from", from}, {"to", to}, {"trans_result", {line}}}.dump());
    });
}

}  // namespace zudu::testing
