#include "lookup/html_entities.h"

#include <cstdint>
#include <optional>

namespace zudu {
namespace {

constexpr std::u16string_view kReferenceStart = u"&#";
// Stands in for the "&#" of a reference that cannot be decoded while the loop goes on.
constexpr std::u16string_view kHiddenStart = u"###########";

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from,
                          std::u16string_view to) {
    std::u16string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::u16string_view::npos;
         found = text.find(from, start)) {
        result.append(text.substr(start, found - start));
        result.append(to);
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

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
    std::u16string working = text;
    for (std::size_t start = working.find(kReferenceStart); start != std::u16string::npos;
         start = working.find(kReferenceStart)) {
        std::u16string characters = working.substr(start + kReferenceStart.size(), 5);
        if (characters.size() == 5 && characters[4] == u';')
            characters.pop_back();

        const std::u16string reference = std::u16string(kReferenceStart) + characters;
        const std::u16string closed = reference + u";";
        const std::optional<std::int64_t> number = ReadInteger(characters);
        if (number && working.find(closed) != std::u16string::npos) {
            const char16_t unit = static_cast<char16_t>(static_cast<std::uint64_t>(*number));
            working = ReplaceAll(working, closed, std::u16string_view(&unit, 1));
        } else {
            working = ReplaceAll(working, reference, std::u16string(kHiddenStart) + characters);
        }
    }
    return ReplaceAll(working, kHiddenStart, kReferenceStart);
}

}  // namespace zudu
