#pragma once

// A service's JSON answer; one that is cut short or malformed is a TranslationError.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/http_client.h"

namespace zudu::plugin::web {

nlohmann::json ParseJsonAnswer(const std::string& body);

// The text at `pointer` ("/data/translations/0/translatedText"), or none when it is missing or
// not text.
std::optional<std::string> JsonText(const nlohmann::json& answer, const char* pointer);

// The texts at `itemPointer` of the items of the array at `arrayPointer`, one line each: the
// lines of a translation. An answer without them holds no translation: TranslationError.
std::string JoinedLines(const nlohmann::json& answer, const char* arrayPointer,
                        const char* itemPointer);

// The message of an unsuccessful answer: the text at `pointer` of its JSON body, else its status
// line.
std::string ErrorMessageOf(const net::HttpResponse& response, const char* pointer);

// The JSON answer of a call the service accepted (status 200). Any other status is a
// TranslationError whose reason is the message at `errorPointer` (see ErrorMessageOf), with
// `secret` blotted out.
nlohmann::json AcceptedJsonAnswer(const net::HttpResponse& response, const char* errorPointer,
                                  std::string_view secret);

// The translation at `pointer`; an answer without it holds no translation: TranslationError.
std::string TranslationAt(const nlohmann::json& answer, const char* pointer);

}  // namespace zudu::plugin::web
