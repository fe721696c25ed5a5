#include "platform/net/url_escape.h"

namespace zudu::net {

namespace {

bool IsSafeUrlByte(unsigned char byte) {
    return byte > 0x20 && byte < 0x7F;
}

}  // namespace

std::string EscapeUnsafeUrlBytes(std::string_view url) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(url.size());
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsSafeUrlByte(byte)) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace zudu::net
