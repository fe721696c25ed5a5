#include "platform/text/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "platform/text/utf16_bytes.h"
#include "platform/text/utf8.h"

namespace zudu::text {
namespace {

constexpr const char* kAnsiCharset = "CP936";
constexpr const char* kWideCharset = "UTF-16LE";

class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
        }
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as possible; returns false when stopped at an input sequence that cannot
    // be converted (or that is cut short at the end of the input).
    bool Convert(const char*& in, size_t& inLeft, std::string& out) {
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t rc = iconv(handle_, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
            out.append(buffer, outPtr - buffer);
            if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
                iconv(handle_, nullptr, nullptr, nullptr, nullptr);
                return false;
            }
        }
        return true;
    }

  private:
    iconv_t handle_;
};

// The byte ranges of double-byte characters in code page 936.
bool IsLeadByte(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x81 && value <= 0xFE;
}
bool IsTrailByte(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x40 && value <= 0xFE && value != 0x7F;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::u16string AnsiToWide(std::string_view ansi) {
    Converter converter(kWideCharset, kAnsiCharset);
    std::string bytes;
    const char* in = ansi.data();
    size_t inLeft = ansi.size();
    while (!converter.Convert(in, inLeft, bytes)) {
        // A lead byte with a byte of the trail range behind it is one (unassigned) character:
        // both bytes become one '?', so the text after it stays in step. Any other byte that
        // starts no valid character (or a lead byte cut short) becomes '?' on its own.
        const size_t skip = inLeft >= 2 && IsLeadByte(in[0]) && IsTrailByte(in[1]) ? 2 : 1;
        bytes.append("?\0", 2);
        in += skip;
        inLeft -= skip;
    }
    return DecodeUtf16Bytes(bytes, true);
}

std::string WideToAnsi(std::u16string_view wide) {
    const std::string bytes = EncodeUtf16Bytes(wide, true);
    Converter converter(kAnsiCharset, kWideCharset);
    std::string ansi;
    const char* in = bytes.data();
    size_t inLeft = bytes.size();
    while (!converter.Convert(in, inLeft, ansi)) {
        // The character cannot be held: one '?' for it, a surrogate pair counting as one.
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(in[0]) |
                                                static_cast<unsigned char>(in[1]) << 8);
        size_t skip = 2;
        if (IsHighSurrogate(unit) && inLeft >= 4) {
            const auto next = static_cast<char16_t>(static_cast<unsigned char>(in[2]) |
                                                    static_cast<unsigned char>(in[3]) << 8);
            if (IsLowSurrogate(next))
                skip = 4;
        }
        ansi.push_back('?');
        in += skip;
        inLeft -= skip;
    }
    return ansi;
}

std::u16string SystemCodePageToWide(std::string_view bytes) {
    return DecodeUtf8(bytes);
}

std::string WideToSystemCodePage(std::u16string_view wide) {
    return ToUtf8(wide);
}

}  // namespace zudu::text
