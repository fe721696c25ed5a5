#include "lookup/html_entities.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zudu {
namespace {

constexpr std::u16string_view kReferenceStart = u"&#";
// Eleven "#" stand for "&#" in an answer, as engines have always written it.
constexpr std::u16string_view kHiddenStart = u"###########";

int DigitValue(char16_t unit, int base) {
    int value = -1;
    if (unit >= u'0' && unit <= u'9')
        value = unit - u'0';
    if (base == 16 && unit >= u'a' && unit <= u'f')
        value = unit - u'a' + 10;
    if (base == 16 && unit >= u'A' && unit <= u'F')
        value = unit - u'A' + 10;
    return value;
}

// The integer conversion the references are read with: an optional sign, then decimal digits or
// "$" and hexadecimal digits; nothing else may follow.
std::optional<std::int64_t> ReadInteger(std::u16string_view digits) {
    bool negative = false;
    if (!digits.empty() && (digits.front() == u'-' || digits.front() == u'+')) {
        negative = digits.front() == u'-';
        digits.remove_prefix(1);
    }
    int base = 10;
    if (!digits.empty() && digits.front() == u'$') {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char16_t unit : digits) {
        const int digit = DigitValue(unit, base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
    }
    return negative ? -value : value;
}

}  // namespace

std::u16string DecodeHtmlEntities(const std::u16string& text) {
    // One pass from left to right: an answer is outside input and may hold a megabyte of
    // references.
    const std::u16string_view input = text;
    std::u16string decoded;
    decoded.reserve(input.size());
    std::size_t at = 0;
    // Whether a reference's "&#" has just been read, from the answer or made by a decoded
    // character with the text around it; its characters follow at `at`.
    bool inReference = false;
    while (inReference || at < input.size()) {
        if (!inReference) {
            if (input.substr(at, kReferenceStart.size()) == kReferenceStart) {
                inReference = true;
                at += kReferenceStart.size();
            } else if (input.substr(at, kHiddenStart.size()) == kHiddenStart) {
                decoded += kReferenceStart;
                at += kHiddenStart.size();
            } else {
                decoded += input[at++];
            }
            continue;
        }
        inReference = false;
        std::u16string_view characters = input.substr(at, 5);
        if (characters.size() == 5 && characters[4] == u';')
            characters.remove_suffix(1);
        const std::optional<std::int64_t> number = ReadInteger(characters);
        const std::size_t close = at + characters.size();
        if (!number || close >= input.size() || input[close] != u';') {
            // Left as it stands; its characters are read on as text.
            decoded += kReferenceStart;
            continue;
        }
        const char16_t unit = static_cast<char16_t>(static_cast<std::uint64_t>(*number));
        at = close + 1;
        // A decoded "&" before a "#", or a decoded "#" behind an "&", starts a reference.
        if (unit == u'&' && at < input.size() && input[at] == u'#') {
            inReference = true;
            ++at;
        } else if (unit == u'#' && !decoded.empty() && decoded.back() == u'&') {
            decoded.pop_back();
            inReference = true;
        } else {
            decoded += unit;
        }
    }
    return decoded;
}

}  // namespace zudu
