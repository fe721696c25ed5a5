#pragma once

// What the online translation engines share: the language pairs a service serves, and answers
// that carry the error text when the service fails.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "plugins/support/engine_plugin.h"
#include "plugins/support/languages.h"

namespace zudu::plugin::web {

// A language of the program and the service's code for it.
struct LanguageCode {
    Language language;
    std::string_view code;
};

// The service's code for the language of `lcid`, none when the service lacks it.
std::optional<std::string> ServiceCode(std::span<const LanguageCode> codes, std::int32_t lcid);

class OnlineEngine : public Engine {
  public:
    // The program's directions whose two languages the service has.
    bool SupportsPair(std::int32_t srcLcid, std::int32_t tarLcid) override;

    // The service's translation, or the error answer when it failed (translation_error.h).
    void Translate(const Request& request, const Results& results) override;

  protected:
    virtual std::span<const LanguageCode> Languages() const = 0;
    // Throws TranslationError for a failure of the service.
    virtual std::u16string TranslateText(const Request& request) = 0;

    // The service's code for the language of `lcid`; a pair it does not serve is an error.
    std::string CodeOf(std::int32_t lcid) const;
};

}  // namespace zudu::plugin::web
