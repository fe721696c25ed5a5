#include "platform/text/trim.h"

namespace zudu::text {

bool IsWhiteOrControl(char16_t unit) {
    if (unit <= 0x20 || (unit >= 0x7F && unit <= 0xA0))
        return true;  // Cc, blank, NBSP, NEL
    switch (unit) {
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return unit >= 0x2000 && unit <= 0x200A;
    }
}

std::u16string TrimLeftWhiteAndControl(std::u16string_view text) {
    size_t begin = 0;
    while (begin < text.size() && IsWhiteOrControl(text[begin]))
        ++begin;
    return std::u16string(text.substr(begin));
}

std::u16string TrimRightWhiteAndControl(std::u16string_view text) {
    size_t end = text.size();
    while (end > 0 && IsWhiteOrControl(text[end - 1]))
        --end;
    return std::u16string(text.substr(0, end));
}

std::u16string TrimWhiteAndControl(std::u16string_view text) {
    return TrimLeftWhiteAndControl(TrimRightWhiteAndControl(text));
}

std::string TrimAnsi(std::string_view text) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

namespace {
template <typename Char>
std::basic_string<Char> UpperAscii(std::basic_string_view<Char> text) {
    std::basic_string<Char> result(text);
    for (Char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<Char>(c - 'a' + 'A');
    }
    return result;
}
}  // namespace

std::string AsciiUpperCase(std::string_view text) {
    return UpperAscii(text);
}
std::u16string AsciiUpperCase(std::u16string_view text) {
    return UpperAscii(text);
}

}  // namespace zudu::text
