#pragma once

// How an online engine reports that a translation failed. The answer itself carries the error:
// the program recognises "翻译时发生错误" (and "翻译服务器繁忙") in an answer, shows the busy line
// for it, and keeps the full-text walk from taking it for a translation, where a failed call would
// only be logged. The reason after the marker says what went wrong; it never holds a key or secret.
// A missing setting's reason starts with "未设置 ": the program shows that reason instead of the
// busy line, as waiting would not help.

#include <stdexcept>
#include <string>
#include <string_view>

namespace zudu::plugin::web {

// A failure of the service or of the way to it; what() is the reason (UTF-8).
class TranslationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The service is overloaded or asks us to slow down.
class ServiceBusyError : public TranslationError {
  public:
    using TranslationError::TranslationError;
};

// A setting the engine cannot work without is missing: nothing was sent.
class MissingSettingError : public TranslationError {
  public:
    using TranslationError::TranslationError;
};

// "翻译时发生错误: " + reason; a busy service's reason starts with "翻译服务器繁忙".
std::u16string ErrorAnswer(const TranslationError& error);

// The error for a setting the engine cannot work without, raised before anything is sent.
MissingSettingError MissingSetting(std::u16string_view section, std::u16string_view key);

// `text` with every occurrence of `secret` blotted out: services sometimes echo what they were
// sent in their error messages.
std::string WithoutSecret(std::string text, std::string_view secret);

}  // namespace zudu::plugin::web
