#include "platform/word/text_file.h"

#include <iconv.h>
#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <optional>

#include "platform/text/code_page.h"
#include "platform/text/utf16_bytes.h"
#include "platform/text/utf8.h"

namespace zudu::word {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Every byte of 0x80 or more is the lead of a double-byte GBK character with its trail byte.
bool IsValidGbk(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            continue;
        }
        if (!InRange(byte, 0x81, 0xFE) || at + 1 >= bytes.size()) {
            return false;
        }
        const auto trail = static_cast<unsigned char>(bytes[++at]);
        if (!InRange(trail, 0x40, 0xFE) || trail == 0x7F) {
            return false;
        }
    }
    return true;
}

class Iconv {
  public:
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv() {
        if (IsOpen()) {
            iconv_close(handle_);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts until the input ends or a sequence cannot be converted; `in` is left there.
    bool Convert(std::string_view& in, std::string& out) {
        std::array<char, 4096> buffer;
        while (!in.empty()) {
            char* inPointer = const_cast<char*>(in.data());
            std::size_t inLeft = in.size();
            char* outPointer = buffer.data();
            std::size_t outLeft = buffer.size();
            const std::size_t result = iconv(handle_, &inPointer, &inLeft, &outPointer, &outLeft);
            out.append(buffer.data(), outPointer);
            in.remove_prefix(in.size() - inLeft);
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
                iconv(handle_, nullptr, nullptr, nullptr, nullptr);
                return false;
            }
        }
        return true;
    }

  private:
    iconv_t handle_;
};

// The text in `charset`, or nothing when iconv does not know the charset or the bytes are not
// valid in it.
std::optional<std::u16string> DecodeWithIconv(std::string_view bytes, const std::string& charset) {
    Iconv converter("UTF-16LE", charset.c_str());
    std::string wide;
    if (!converter.IsOpen() || !converter.Convert(bytes, wide)) {
        return std::nullopt;
    }
    return text::DecodeUtf16Bytes(wide, true);
}

std::string EncodeWithIconv(std::u16string_view text, const std::string& charset) {
    Iconv converter(charset.c_str(), "UTF-16LE");
    if (!converter.IsOpen()) {
        return text::WideToAnsi(text);
    }
    const std::string wide = text::EncodeUtf16Bytes(text, true);
    std::string_view rest = wide;
    std::string bytes;
    while (!converter.Convert(rest, bytes)) {
        // One character the charset cannot hold: a surrogate pair is skipped whole.
        const bool pair = rest.size() >= 4 && (static_cast<unsigned char>(rest[1]) & 0xFC) == 0xD8;
        rest.remove_prefix(std::min<std::size_t>(rest.size(), pair ? 4 : 2));
        bytes += '?';
    }
    return bytes;
}

std::string GuessCharset(std::string_view bytes) {
    std::unique_ptr<uchardet, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                   &uchardet_delete);
    uchardet_handle_data(detector.get(), bytes.data(), bytes.size());
    uchardet_data_end(detector.get());
    const char* charset = uchardet_get_charset(detector.get());
    return charset != nullptr ? charset : "";
}

bool IsOneOf(std::string_view charset, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), charset) != names.end();
}

bool IsChineseCharset(std::string_view charset) {
    return charset.empty() || IsOneOf(charset, {"GB18030", "GB2312", "GBK", "HZ-GB-2312", "EUC-CN",
                                                "CP936", "ISO-2022-CN"});
}

bool IsMultiByteCharset(std::string_view charset) {
    return IsOneOf(charset, {"BIG5", "EUC-TW", "SHIFT_JIS", "EUC-JP", "ISO-2022-JP", "EUC-KR",
                             "UHC", "ISO-2022-KR", "UTF-16", "UTF-32"});
}

// Text files hold no NUL bytes, UTF-16 text holds one in every ASCII character: where they all
// stand at odd offsets the file is UTF-16 LE without a mark, where all stand at even offsets BE.
std::optional<TextEncoding> Utf16WithoutMark(std::string_view bytes) {
    std::size_t atEven = 0;
    std::size_t atOdd = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\0') {
            ++(at % 2 == 0 ? atEven : atOdd);
        }
    }
    if (bytes.size() % 2 != 0 || atEven + atOdd == 0 || (atEven > 0 && atOdd > 0)) {
        return std::nullopt;
    }
    return atOdd > 0 ? TextEncoding::Utf16LittleEndian : TextEncoding::Utf16BigEndian;
}

DecodedTextFile DecodeByGuess(std::string_view bytes) {
    const std::string guess = GuessCharset(bytes);
    const bool takeGbk =
        IsChineseCharset(guess) || (!IsMultiByteCharset(guess) && IsValidGbk(bytes));
    if (!takeGbk) {
        if (std::optional<std::u16string> text = DecodeWithIconv(bytes, guess)) {
            return {std::move(*text), TextFileFormat{TextEncoding::Other, guess}};
        }
    }
    return {text::AnsiToWide(bytes), TextFileFormat{TextEncoding::CodePage936, "CP936"}};
}

DecodedTextFile DecodeBytes(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) {
        return {text::DecodeUtf8(bytes.substr(kUtf8Mark.size())),
                TextFileFormat{TextEncoding::Utf8, "UTF-8", true}};
    }
    if (bytes.starts_with(kUtf16LittleEndianMark)) {
        return {text::DecodeUtf16Bytes(bytes.substr(2), true),
                TextFileFormat{TextEncoding::Utf16LittleEndian, "UTF-16LE", true}};
    }
    if (bytes.starts_with(kUtf16BigEndianMark)) {
        return {text::DecodeUtf16Bytes(bytes.substr(2), false),
                TextFileFormat{TextEncoding::Utf16BigEndian, "UTF-16BE", true}};
    }
    if (const std::optional<TextEncoding> utf16 = Utf16WithoutMark(bytes)) {
        const bool littleEndian = *utf16 == TextEncoding::Utf16LittleEndian;
        return {text::DecodeUtf16Bytes(bytes, littleEndian),
                TextFileFormat{*utf16, littleEndian ? "UTF-16LE" : "UTF-16BE"}};
    }
    if (text::IsStrictUtf8(bytes)) {
        return {text::DecodeUtf8(bytes), TextFileFormat{TextEncoding::Utf8, "UTF-8"}};
    }
    return DecodeByGuess(bytes);
}

// Every line break becomes one paragraph mark; the first one the file uses is kept in `format`.
std::u16string ToParagraphMarks(std::u16string_view text, TextFileFormat& format) {
    std::u16string result;
    result.reserve(text.size());
    bool seenBreak = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (unit != u'\r' && unit != u'\n') {
            result += unit;
            continue;
        }
        const bool pair = unit == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n';
        if (!seenBreak) {
            format.lineBreak = pair ? u"\r\n" : std::u16string(1, unit);
            seenBreak = true;
        }
        result += u'\r';
        at += pair ? 1 : 0;
    }
    return result;
}

std::u16string ToLineBreaks(std::u16string_view text, std::u16string_view lineBreak) {
    std::u16string result;
    result.reserve(text.size() + text.size() / 16);
    for (char16_t unit : text) {
        if (unit == u'\r' || unit == u'\v') {
            result += lineBreak;
        } else {
            result += unit;
        }
    }
    return result;
}

}  // namespace

DecodedTextFile DecodeTextFile(std::string_view bytes) {
    DecodedTextFile decoded = DecodeBytes(bytes);
    decoded.text = ToParagraphMarks(decoded.text, decoded.format);
    return decoded;
}

std::string EncodeTextFile(std::u16string_view text, const TextFileFormat& format) {
    const std::u16string lines = ToLineBreaks(text, format.lineBreak);
    switch (format.encoding) {
        case TextEncoding::Utf8:
            return std::string(format.byteOrderMark ? kUtf8Mark : "") + text::ToUtf8(lines);
        case TextEncoding::Utf16LittleEndian:
            return std::string(format.byteOrderMark ? kUtf16LittleEndianMark : "") +
                   text::EncodeUtf16Bytes(lines, true);
        case TextEncoding::Utf16BigEndian:
            return std::string(format.byteOrderMark ? kUtf16BigEndianMark : "") +
                   text::EncodeUtf16Bytes(lines, false);
        case TextEncoding::CodePage936:
            return text::WideToAnsi(lines);
        case TextEncoding::Other:
            return EncodeWithIconv(lines, format.charset);
    }
    return text::ToUtf8(lines);
}

}  // namespace zudu::word
