#include "platform/ini/file_encoding.h"

#include "platform/text/code_page.h"
#include "platform/text/utf16_bytes.h"
#include "platform/text/utf8.h"

namespace zudu::ini {
namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A lone surrogate has no UTF-8 form; written as three bytes it would make the whole file fail
// the UTF-8 test the next time it is read, so it becomes U+FFFD instead.
std::u16string WithoutLoneSurrogates(std::u16string_view text) {
    std::u16string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (IsHighSurrogate(out[i]) && i + 1 < out.size() && IsLowSurrogate(out[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(out[i]) || IsLowSurrogate(out[i])) {
            out[i] = u'\uFFFD';
        }
    }
    return out;
}

}  // namespace

ByteOrderMark DetectByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return {FileEncoding::Utf8, 3};
    if (bytes.starts_with("\xFF\xFE"))
        return {FileEncoding::Utf16Le, 2};
    if (bytes.starts_with("\xFE\xFF"))
        return {FileEncoding::Utf16Be, 2};
    return {};
}

std::string ByteOrderMarkBytes(FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::Utf8:
            return "\xEF\xBB\xBF";
        case FileEncoding::Utf16Le:
            return "\xFF\xFE";
        case FileEncoding::Utf16Be:
            return "\xFE\xFF";
        default:
            return {};
    }
}

size_t UnitWidth(FileEncoding encoding) {
    return encoding == FileEncoding::Utf16Le || encoding == FileEncoding::Utf16Be ? 2 : 1;
}

char16_t UnitAt(std::string_view bytes, size_t offset, FileEncoding encoding) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[offset + i]); };
    switch (encoding) {
        case FileEncoding::Utf16Le:
            return static_cast<char16_t>(byte(0) | byte(1) << 8);
        case FileEncoding::Utf16Be:
            return static_cast<char16_t>(byte(0) << 8 | byte(1));
        default:
            return static_cast<char16_t>(byte(0));
    }
}

std::u16string DecodeText(std::string_view bytes, FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::CodePage936:
            return text::AnsiToWide(bytes);
        case FileEncoding::Utf8:
            return text::DecodeUtf8(bytes);
        default:
            return text::DecodeUtf16Bytes(bytes, encoding == FileEncoding::Utf16Le);
    }
}

std::string EncodeText(std::u16string_view text, FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::CodePage936:
            return text::WideToAnsi(text);
        case FileEncoding::Utf8:
            return text::ToUtf8(WithoutLoneSurrogates(text));
        case FileEncoding::Utf16Le:
            return text::EncodeUtf16Bytes(text, true);
        case FileEncoding::Utf16Be:
            return text::EncodeUtf16Bytes(text, false);
    }
    return {};
}

bool CanHold(FileEncoding encoding, std::u16string_view text) {
    return DecodeText(EncodeText(text, encoding), encoding) == text;
}

}  // namespace zudu::ini
