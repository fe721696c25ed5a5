#pragma once

// A call of Baidu's general text translation API: the form it takes, signed with the app's secret
// (MD5 of app id + text + salt + secret), and the answer's error codes.

#include <nlohmann/json.hpp>
#include <string>

#include "plugins/support/engine_plugin.h"

namespace zudu::plugin::web {

struct BaiduCall {
    std::string text;  // UTF-8
    std::string from;
    std::string to;
    bool withDictionary = false;  // ask for the dictionary resource as well
};

// The service's JSON answer to a successful call. A missing app id or secret, an error code in
// the answer and every failure on the way throw TranslationError (ServiceBusyError when the
// service asks to slow down).
nlohmann::json CallBaidu(const BaiduCall& call);

// The text every line of the translation joins into ("trans_result": [{"src", "dst"}...]).
std::u16string BaiduTranslation(const nlohmann::json& answer);

}  // namespace zudu::plugin::web
