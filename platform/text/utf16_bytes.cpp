#include "platform/text/utf16_bytes.h"

namespace zudu::text {

std::u16string DecodeUtf16Bytes(std::string_view bytes, bool littleEndian) {
    std::u16string text;
    text.reserve(bytes.size() / 2 + 1);
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        text += static_cast<char16_t>(littleEndian ? first | second << 8 : first << 8 | second);
    }
    if (bytes.size() % 2 != 0)
        text += u'\uFFFD';
    return text;
}

std::string EncodeUtf16Bytes(std::u16string_view text, bool littleEndian) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

}  // namespace zudu::text
