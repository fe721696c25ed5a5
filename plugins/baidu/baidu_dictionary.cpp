#include "plugins/baidu/baidu_dictionary.h"

#include "platform/text/utf8.h"
#include "plugins/web/json_answer.h"

namespace zudu::plugin::web {

namespace {

using nlohmann::json;

// The resource comes as JSON text inside the JSON answer; a service that sends the object itself
// is read the same way.
json DictionaryOf(const json& answer) {
    const json::json_pointer where("/trans_result/0/dict");
    if (!answer.contains(where))
        return json();
    const json& dict = answer.at(where);
    if (dict.is_string())
        return json::parse(dict.get<std::string>(), nullptr, false);
    return dict;
}

std::string Pronunciation(const json& symbol) {
    std::string line;
    const auto add = [&](const char* label, const char* pointer) {
        if (auto value = JsonText(symbol, pointer); value && !value->empty())
            line += (line.empty() ? "" : " ") + std::string(label) + "[" + *value + "]";
    };
    add("英 ", "/ph_en");
    add("美 ", "/ph_am");
    add("", "/word_symbol");
    return line;
}

std::string Meanings(const json& part) {
    std::string joined;
    const auto means = part.find("means");
    if (means == part.end() || !means->is_array())
        return joined;
    for (const json& mean : *means) {
        std::string text =
            mean.is_string()
                ? mean.get<std::string>()
                : JsonText(mean, "/text").value_or(JsonText(mean, "/word_mean").value_or(""));
        if (text.empty())
            continue;
        joined += (joined.empty() ? "" : ";") + text;
    }
    return joined;
}

}  // namespace

void AddBaiduSenses(const json& answer, std::u16string_view query, const Results& results) {
    const json dict = DictionaryOf(answer);
    const json::json_pointer symbolsAt("/word_result/simple_means/symbols");
    if (!dict.is_object() || !dict.contains(symbolsAt) || !dict.at(symbolsAt).is_array())
        return;
    std::int32_t number = 0;
    for (const json& symbol : dict.at(symbolsAt)) {
        std::string pronunciation = Pronunciation(symbol);
        const auto parts = symbol.find("parts");
        if (parts == symbol.end() || !parts->is_array())
            continue;
        for (const json& part : *parts) {
            const std::string meanings = Meanings(part);
            if (meanings.empty())
                continue;
            const std::string partOfSpeech =
                JsonText(part, "/part").value_or(JsonText(part, "/part_name").value_or(""));
            results.AddMeanSection(query, text::FromUtf8(partOfSpeech), ++number);
            results.AddWordMean(text::FromUtf8(meanings), text::FromUtf8(pronunciation), query);
            pronunciation.clear();  // once, under the first sense
        }
    }
}

}  // namespace zudu::plugin::web
