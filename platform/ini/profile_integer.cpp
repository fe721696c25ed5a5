#include "platform/ini/profile_integer.h"

namespace zudu::ini {
namespace {

int HexDigitValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    return -1;
}

// The magnitude of the digits, or nothing when there are none, one is not a digit of the base,
// or the number needs more than 32 bits.
std::optional<uint32_t> ParseMagnitude(std::u16string_view digits, unsigned base) {
    if (digits.empty())
        return std::nullopt;
    uint64_t magnitude = 0;
    for (char16_t unit : digits) {
        const int digit = HexDigitValue(unit);
        if (digit < 0 || static_cast<unsigned>(digit) >= base)
            return std::nullopt;
        magnitude = magnitude * base + static_cast<unsigned>(digit);
        if (magnitude > UINT32_MAX)
            return std::nullopt;
    }
    return static_cast<uint32_t>(magnitude);
}

bool StartsWithHexPrefix(std::u16string_view text, size_t& prefixLength) {
    if (text.starts_with(u"0x") || text.starts_with(u"0X")) {
        prefixLength = 2;
        return true;
    }
    if (!text.empty() && (text[0] == u'$' || text[0] == u'x' || text[0] == u'X')) {
        prefixLength = 1;
        return true;
    }
    return false;
}

}  // namespace

std::optional<int32_t> ParseIntegerValue(std::u16string_view value) {
    while (!value.empty() && value.front() == u' ')
        value.remove_prefix(1);
    bool negative = false;
    if (!value.empty() && (value.front() == u'-' || value.front() == u'+')) {
        negative = value.front() == u'-';
        value.remove_prefix(1);
    }
    size_t prefixLength = 0;
    if (StartsWithHexPrefix(value, prefixLength)) {
        const auto magnitude = ParseMagnitude(value.substr(prefixLength), 16);
        if (!magnitude)
            return std::nullopt;
        // Hexadecimal is a 32-bit pattern: its top bit is the sign.
        const uint32_t bits = negative ? 0u - *magnitude : *magnitude;
        return static_cast<int32_t>(bits);
    }
    const auto magnitude = ParseMagnitude(value, 10);
    if (!magnitude)
        return std::nullopt;
    const uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    if (*magnitude > limit)
        return std::nullopt;
    return static_cast<int32_t>(negative ? 0u - *magnitude : *magnitude);
}

std::u16string FormatIntegerValue(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace zudu::ini
