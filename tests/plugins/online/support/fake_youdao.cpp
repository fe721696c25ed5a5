#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "tests/plugins/online/support/fake_services.h"

namespace zudu::testing {

namespace {

// The text as characters (code points), each kept as its UTF-8 bytes.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (unsigned char byte : text) {
        if ((byte & 0xC0) != 0x80 || characters.empty())
            characters.emplace_back();
        characters.back() += static_cast<char>(byte);
    }
    return characters;
}

// The service's rule: the text itself up to 20 characters, else the first 10, the length and the
// last 10.
std::string SignatureInput(const std::string& text) {
    const std::vector<std::string> characters = Characters(text);
    if (characters.size() <= 20)
        return text;
    std::string input;
    for (std::size_t i = 0; i < 10; ++i)
        input += characters[i];
    input += std::to_string(characters.size());
    for (std::size_t i = characters.size() - 10; i < characters.size(); ++i)
        input += characters[i];
    return input;
}

void YoudaoError(httplib::Response& response, const std::string& code) {
    AnswerJson(response, nlohmann::json{{"errorCode", code}}.dump());
}

}  // namespace

void ServeYoudao(FakeService& service, const std::string& appKey, const std::string& secret) {
    auto usedSalts = std::make_shared<std::pair<std::mutex, std::set<std::string>>>();
    service.Post("/api", [appKey, secret, usedSalts](const httplib::Request& request,
                                                     httplib::Response& response) {
        static const std::set<std::string> languages = {"zh-CHS", "zh-CHT", "en", "ru", "ja", "ko",
                                                        "fr",     "de",     "es", "it", "pt", "ar"};
        for (const char* field : {"q", "from", "to", "appKey", "salt", "sign", "curtime"})
            if (request.get_param_value(field).empty())
                return YoudaoError(response, "101");
        if (request.get_param_value("signType") != "v3")
            return YoudaoError(response, "202");
        if (request.get_param_value("appKey") != appKey)
            return YoudaoError(response, "108");
        const std::string text = request.get_param_value("q");
        const std::string salt = request.get_param_value("salt");
        const std::string curtime = request.get_param_value("curtime");
        if (request.get_param_value("sign") !=
            HexDigest(EVP_sha256(), appKey + SignatureInput(text) + salt + curtime + secret))
            return YoudaoError(response, "202");
        const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
        if (std::llabs(now - std::stoll(curtime)) > 300)
            return YoudaoError(response, "206");
        {
            std::lock_guard lock(usedSalts->first);
            if (!usedSalts->second.insert(salt).second)
                return YoudaoError(response, "207");
        }
        const std::string from = request.get_param_value("from");
        const std::string to = request.get_param_value("to");
        if (!languages.count(from) || !languages.count(to))
            return YoudaoError(response, "102");
        if (text == "busy")
            return YoudaoError(response, "411");
        AnswerJson(response, nlohmann::json{{"errorCode", "0"},
                                            {"query", text},
                                            {"translation", {FakeTranslation(text, to)}},
                                            {"l", from + "2" + to}}
                                 .dump());
    });
}

}  // namespace zudu::testing
