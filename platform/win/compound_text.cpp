#include "platform/win/compound_text.h"

#include <iconv.h>

#include <cstdint>

namespace zudu::win {
namespace {

constexpr char kEscape = '\x1b';

// The bytes in `charset` as UTF-8; what iconv cannot convert becomes "?".
std::string ToUtf8(const char* charset, const std::string& bytes) {
    const iconv_t converter = iconv_open("UTF-8", charset);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::string(bytes.size(), '?');
    std::string out;
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char buffer[256];
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (result == static_cast<size_t>(-1) && outPtr == buffer && inLeft > 0) {
            out += '?';
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return out;
}

// A character set designated into G0 (the bytes below 0x80) or G1 (the bytes from 0xA0).
struct Charset {
    const char* name;  // iconv's name, for the bytes with their high bit set
    bool twoBytes;
};

constexpr Charset kAscii{"ASCII", false};
constexpr Charset kLatin1{"ISO-8859-1", false};

// ESC - F: the right half of an ISO 8859 part.
const char* Iso8859Part(char final) {
    switch (final) {
        case 'A':
            return "ISO-8859-1";
        case 'B':
            return "ISO-8859-2";
        case 'C':
            return "ISO-8859-3";
        case 'D':
            return "ISO-8859-4";
        case 'F':
            return "ISO-8859-7";
        case 'G':
            return "ISO-8859-6";
        case 'H':
            return "ISO-8859-8";
        case 'L':
            return "ISO-8859-5";
        case 'M':
            return "ISO-8859-9";
        default:
            return nullptr;
    }
}

// ESC $ ( F or ESC $ ) F: a set of 94 x 94 characters, read in its EUC form.
const char* DoubleByteSet(char final) {
    switch (final) {
        case 'A':
            return "EUC-CN";
        case 'B':
            return "EUC-JP";
        case 'C':
            return "EUC-KR";
        default:
            return nullptr;
    }
}

}  // namespace

std::string CompoundTextAsUtf8(std::string_view bytes) {
    Charset g0 = kAscii;
    Charset g1 = kLatin1;
    bool utf8 = false;
    std::string text;
    std::string pending;  // bytes of one character set, with their high bit set
    const char* pendingCharset = nullptr;
    const auto flush = [&] {
        if (!pending.empty())
            text += ToUtf8(pendingCharset, pending);
        pending.clear();
    };
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes[at] == kEscape) {
            flush();
            std::size_t end = at + 1;
            while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2F)
                ++end;
            if (end >= bytes.size())
                break;
            const std::string_view intermediate = bytes.substr(at + 1, end - at - 1);
            const char final = bytes[end];
            at = end + 1;
            if (intermediate == "%") {
                utf8 = final == 'G';
            } else if (intermediate == "(") {
                g0 = kAscii;  // ASCII, or JIS Roman, which only differs in two symbols
            } else if (intermediate == "-") {
                if (const char* part = Iso8859Part(final))
                    g1 = Charset{part, false};
            } else if (intermediate == "$(" || intermediate == "$)") {
                if (const char* set = DoubleByteSet(final))
                    (intermediate == "$(" ? g0 : g1) = Charset{set, true};
            }
            continue;
        }
        const auto byte = static_cast<std::uint8_t>(bytes[at]);
        if (utf8) {
            text += static_cast<char>(byte);
            ++at;
            continue;
        }
        if (byte < 0x20 || (byte >= 0x80 && byte < 0xA0) || byte == 0x7F) {
            flush();
            text += static_cast<char>(byte);
            ++at;
            continue;
        }
        const Charset& set = byte < 0x80 ? g0 : g1;
        const std::size_t width = set.twoBytes ? 2 : 1;
        if (pendingCharset != set.name)
            flush();
        pendingCharset = set.name;
        for (std::size_t i = 0; i < width && at < bytes.size(); ++i, ++at) {
            const auto unit = static_cast<std::uint8_t>(bytes[at]);
            // Sets of 94 characters in G0 are read through their right-half (EUC) form.
            pending += static_cast<char>(set.twoBytes ? (unit | 0x80) : unit);
        }
    }
    flush();
    return text;
}

}  // namespace zudu::win
