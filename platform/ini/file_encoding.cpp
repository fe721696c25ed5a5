#include "platform/ini/file_encoding.h"

#include "platform/text/code_page.h"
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

std::u16string DecodeUtf16(std::string_view bytes, FileEncoding encoding) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t offset = 0; offset + 1 < bytes.size(); offset += 2)
        text.push_back(UnitAt(bytes, offset, encoding));
    return text;
}

std::string EncodeUtf16(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    }
    return bytes;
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
            return DecodeUtf16(bytes, encoding);
    }
}

std::string EncodeText(std::u16string_view text, FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::CodePage936:
            return text::WideToAnsi(text);
        case FileEncoding::Utf8:
            return text::ToUtf8(WithoutLoneSurrogates(text));
        case FileEncoding::Utf16Le:
            return EncodeUtf16(text, false);
        case FileEncoding::Utf16Be:
            return EncodeUtf16(text, true);
    }
    return {};
}

bool CanHold(FileEncoding encoding, std::u16string_view text) {
    return DecodeText(EncodeText(text, encoding), encoding) == text;
}

bool IsValidUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        size_t length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        if (i + length > size)
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return false;
            value = value << 6 | (data[i + k] & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

}  // namespace zudu::ini
