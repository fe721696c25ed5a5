/*
 * Checks how raw file bytes are decoded into story text with a detected format, and how that text
 * is encoded back. DecodeTextFile returns the text with every line break turned into \r, together
 * with a TextFileFormat that holds the encoding, the charset name, the byte order mark and the
 * line break. EncodeTextFile takes that format and writes the bytes again. The parameterized cases
 * run through both tests: one decodes, and the other saves and decodes again. The plain tests
 * cover encoding on its own and the rejection of invalid UTF-8.
 */
#include "platform/word/text_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/code_page.h"
#include "platform/text/utf8.h"

namespace zudu::word {
namespace {

using namespace std::string_literals;

// When no line break is present the expected break is "\r\n", as in EmptyFile and AsciiIsUtf8, and
// empty input counts as UTF-8 without a mark.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
    TextEncoding encoding;
    bool byteOrderMark;
    std::u16string lineBreak;
    bool writesSameBytes;  // false where the file mixes line breaks
};

// gtest finds this printer by argument-dependent lookup and uses it to show a parameter. Printing
// only the name keeps raw and binary bytes out of failure messages.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

// Chinese long enough for the guesser, in code page 936.
const std::u16string kChinese = u"这是一个比较长的中文句子，用来测试编码的检测是否正确。";

class TextFiles : public testing::TestWithParam<DecodeCase> {};

// Texts are compared as UTF-8 so that a mismatch prints readable characters rather than UTF-16
// code units. The detected charset name is printed when the encoding differs.
TEST_P(TextFiles, DecodeWithTheirEncodingAndLineBreaks) {
    const DecodeCase& c = GetParam();
    const DecodedTextFile decoded = DecodeTextFile(c.bytes);
    EXPECT_EQ(text::ToUtf8(decoded.text), text::ToUtf8(c.text));
    EXPECT_EQ(decoded.format.encoding, c.encoding) << decoded.format.charset;
    EXPECT_EQ(decoded.format.byteOrderMark, c.byteOrderMark);
    EXPECT_EQ(text::ToUtf8(decoded.format.lineBreak), text::ToUtf8(c.lineBreak));
}

// Every case must decode again to the same text and encoding, even where the bytes differ. Mixed
// breaks are written back as the first break only, and a cut-short UTF-16 file is written back as
// whole code units.
TEST_P(TextFiles, SaveBackInTheirOwnFormat) {
    const DecodeCase& c = GetParam();
    const DecodedTextFile decoded = DecodeTextFile(c.bytes);
    const std::string saved = EncodeTextFile(decoded.text, decoded.format);
    if (c.writesSameBytes) {
        EXPECT_EQ(saved, c.bytes);
    }
    const DecodedTextFile reread = DecodeTextFile(saved);
    EXPECT_EQ(text::ToUtf8(reread.text), text::ToUtf8(decoded.text));
    EXPECT_EQ(reread.format.encoding, decoded.format.encoding);
}

// Without a mark, UTF-16 is recognised from its zero bytes. "a\0\0b" has two zeros side by side,
// so it stays UTF-8 and keeps its NULs. In "Utf16CutShort" the odd trailing byte decodes as
// U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Unicode, TextFiles,
    testing::Values(DecodeCase{"Utf8WithMark",
                               "\xEF\xBB\xBFh\xC3\xA9llo\r\n\xE4\xB8\x96\xE7\x95\x8C\r\n",
                               u"héllo\r世界\r", TextEncoding::Utf8, true, u"\r\n", true},
                    DecodeCase{"Utf8WithoutMark", "caf\xC3\xA9\n\xE4\xB8\xAD\n", u"café\r中\r",
                               TextEncoding::Utf8, false, u"\n", true},
                    DecodeCase{"Utf8FourByteCharacter", "a\xF0\x9F\x98\x80z", u"a\U0001F600z",
                               TextEncoding::Utf8, false, u"\r\n", true},
                    DecodeCase{"AsciiIsUtf8", "plain text", u"plain text", TextEncoding::Utf8,
                               false, u"\r\n", true},
                    DecodeCase{"EmptyFile", "", u"", TextEncoding::Utf8, false, u"\r\n", true},
                    DecodeCase{"Utf16LittleEndian",
                               "\xFF\xFE"
                               "a\0\r\0\n\0-N\r\0\n\0"s,
                               u"a\r中\r", TextEncoding::Utf16LittleEndian, true, u"\r\n", true},
                    DecodeCase{"Utf16BigEndian", "\xFE\xFF\0a\0\r\x4E-\0\r"s, u"a\r中\r",
                               TextEncoding::Utf16BigEndian, true, u"\r", true},
                    DecodeCase{"Utf16CutShort",
                               "\xFF\xFE"
                               "a\0b"s,
                               u"a\uFFFD", TextEncoding::Utf16LittleEndian, true, u"\r\n", false},
                    DecodeCase{"Utf16LittleEndianWithoutMark", "-N\x87\x65\r\0\n\0"s, u"中文\r",
                               TextEncoding::Utf16LittleEndian, false, u"\r\n", true},
                    DecodeCase{"Utf16BigEndianWithoutMark", "\0a\0b"s, u"ab",
                               TextEncoding::Utf16BigEndian, false, u"\r\n", true},
                    DecodeCase{"StrayNulsAreNoUtf16", "a\0\0b"s, u"a\0\0b"s, TextEncoding::Utf8,
                               false, u"\r\n", true},
                    DecodeCase{"OnlyMarkIsEmptyText", "\xEF\xBB\xBF", u"", TextEncoding::Utf8, true,
                               u"\r\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The first break in the file decides the format. "\n\r" counts as two breaks, not one reversed
// pair, so "a\n\rb" is written back as "a\n\nb".
INSTANTIATE_TEST_SUITE_P(
    LineBreaks, TextFiles,
    testing::Values(
        DecodeCase{"LineFeeds", "a\nb\n", u"a\rb\r", TextEncoding::Utf8, false, u"\n", true},
        DecodeCase{"CarriageReturns", "a\rb", u"a\rb", TextEncoding::Utf8, false, u"\r", true},
        DecodeCase{"EmptyLinesKept", "\r\n\r\na\r\n", u"\r\ra\r", TextEncoding::Utf8, false,
                   u"\r\n", true},
        DecodeCase{"MixedTakeTheFirst", "a\r\nb\nc\rd", u"a\rb\rc\rd", TextEncoding::Utf8, false,
                   u"\r\n", false},
        DecodeCase{"LineFeedThenCarriageReturnIsTwoBreaks", "a\n\rb", u"a\r\rb", TextEncoding::Utf8,
                   false, u"\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Code page 936 has its own enum value. Other multibyte charsets come back as Other, with their
// name in the charset field. A single high byte at the end of "Caf\xE9" cannot be a two-byte code
// page 936 character, so it decodes as Other.
INSTANTIATE_TEST_SUITE_P(
    Charsets, TextFiles,
    testing::Values(
        DecodeCase{"ShortGbk", "\xC4\xE3\xBA\xC3", u"你好", TextEncoding::CodePage936, false,
                   u"\r\n", true},
        DecodeCase{"TwoCharacterGbk", "\xD6\xD0\xCE\xC4\r\n", u"中文\r", TextEncoding::CodePage936,
                   false, u"\r\n", true},
        DecodeCase{"LongGbk", text::WideToAnsi(kChinese + u"\r\n" + kChinese),
                   kChinese + u"\r" + kChinese, TextEncoding::CodePage936, false, u"\r\n", true},
        DecodeCase{"GbkWithAscii", text::WideToAnsi(u"Version 3 版本说明\n"),
                   u"Version 3 版本说明\r", TextEncoding::CodePage936, false, u"\n", true},
        DecodeCase{"Big5",
                   "\xB3\x6F\xAC\x4F\xA4\x40\xAD\xD3\xA4\xF1\xB8\xFB\xAA\xF8\xAA\xBA\xA4\xA4\xA4"
                   "\xE5\xA5\x79\xA4\x6C\xA1\x41\xA5\xCE\xA8\xD3\xB4\xFA\xB8\xD5\xBD\x73\xBD\x58"
                   "\xA1\x43",
                   u"這是一個比較長的中文句子，用來測試編碼。", TextEncoding::Other, false, u"\r\n",
                   true},
        DecodeCase{"ShiftJis",
                   "\x82\xB1\x82\xEA\x82\xCD\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8F\xCD\x82"
                   "\xC5\x82\xB7\x81\x42\x83\x65\x83\x58\x83\x67\x82\xB5\x82\xDC\x82\xB7\x81\x42",
                   u"これは日本語の文章です。テストします。", TextEncoding::Other, false, u"\r\n",
                   true},
        DecodeCase{"LatinOneByteThatIsNoGbk", "Caf\xE9", u"Café", TextEncoding::Other, false,
                   u"\r\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each character the target charset lacks becomes one '?'. The emoji is a surrogate pair in UTF-16
// but still gives a single '?', in code page 936 and in Shift_JIS alike.
TEST(EncodeTextFile, CharacterTheEncodingCannotHoldBecomesQuestionMark) {
    TextFileFormat gbk{TextEncoding::CodePage936, "CP936"};
    EXPECT_EQ(EncodeTextFile(u"中\U0001F600文", gbk), "\xD6\xD0?\xCE\xC4");
    TextFileFormat shiftJis{TextEncoding::Other, "SHIFT_JIS"};
    EXPECT_EQ(EncodeTextFile(u"a한\U0001F600b", shiftJis), "a??b");
}

// Both \r (paragraph mark) and \v (manual line break) become the format's break. A
// value-initialised TextFileFormat writes "\r\n".
TEST(EncodeTextFile, ParagraphMarksAndManualBreaksBecomeTheFilesLineBreak) {
    TextFileFormat unixText{TextEncoding::Utf8, "UTF-8", false, u"\n"};
    EXPECT_EQ(EncodeTextFile(u"a\rb\vc\r", unixText), "a\nb\nc\n");
    TextFileFormat windowsText{};
    EXPECT_EQ(EncodeTextFile(u"a\rb", windowsText), "a\r\nb");
}

TEST(EncodeTextFile, TypedChineseKeepsTheFilesEncoding) {
    // A code page 936 file that gets Chinese text typed in stays a code page 936 file.
    const DecodedTextFile decoded = DecodeTextFile("\xC4\xE3\xBA\xC3\r\n");
    // The decoded text already ends in \r from the file's own break, so the typed line becomes the
    // second line, saved with CRLF in code page 936.
    const std::u16string edited = decoded.text + u"世界\r";
    EXPECT_EQ(EncodeTextFile(edited, decoded.format), "\xC4\xE3\xBA\xC3\r\n\xCA\xC0\xBD\xE7\r\n");
}

// Each string breaks UTF-8's rules in a different way, the last one by ending inside a multibyte
// sequence. The guesser must then pick some other encoding.
TEST(DecodeTextFile, InvalidUtf8IsNotTakenForUtf8) {
    for (std::string bytes : {"\xC0\xAF"s, "\xED\xA0\x80"s, "\xF4\x90\x80\x80"s, "ab\xE4\xB8"s}) {
        EXPECT_NE(DecodeTextFile(bytes).format.encoding, TextEncoding::Utf8);
    }
}

}  // namespace
}  // namespace zudu::word
