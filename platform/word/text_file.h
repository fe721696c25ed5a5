#pragma once

// A plain-text file's bytes as document text and back, in the file's own encoding.
//
// The encoding is found in this order: a byte order mark (UTF-8, UTF-16 LE or BE); NUL bytes at
// only odd or only even offsets (UTF-16 LE or BE without a mark); text that is valid UTF-8 (plain
// ASCII included); then the guess of uchardet. Code page 936 (GBK), the system code page of the
// program's users, is taken when uchardet guesses a Chinese charset, guesses nothing, or guesses a
// one-byte charset for bytes that are all valid GBK: short Chinese texts look like Latin or
// Cyrillic text to the guesser. Other multi-byte charsets it names (Big5, Shift-JIS, EUC-KR, ...)
// and one-byte charsets for text that is not GBK are decoded with iconv under the name it gives.
//
// Line breaks (CR LF, LF or a lone CR) become paragraph marks (U+000D). The file's first line
// break is the one written back for every paragraph mark and manual line break (U+000B); a file
// without any gets CR LF. A character the encoding cannot hold is written as "?".

#include <string>
#include <string_view>

namespace zudu::word {

enum class TextEncoding {
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    CodePage936,
    // Any other charset uchardet named; TextFileFormat::charset holds its iconv name.
    Other,
};

struct TextFileFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    // The encoding's iconv name ("UTF-8", "CP936", "BIG5", ...); what writes an Other file.
    std::string charset = "UTF-8";
    bool byteOrderMark = false;
    std::u16string lineBreak = u"\r\n";
};

struct DecodedTextFile {
    std::u16string text;
    TextFileFormat format;
};

DecodedTextFile DecodeTextFile(std::string_view bytes);

// The bytes of a file holding `text` in `format`, byte order mark included when the format has
// one. Decoding them gives `text` back wherever the encoding can hold every character.
std::string EncodeTextFile(std::u16string_view text, const TextFileFormat& format);

}  // namespace zudu::word
