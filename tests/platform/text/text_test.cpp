/*
 * Tests the text helpers: conversion between UTF-16 and code page 936 in both directions with '?'
 * for what cannot be mapped, the system code page which these tests expect to be UTF-8, two UTF-8
 * encoders and two decoders, trimming of white space and control characters, ASCII-only
 * upper-casing, a strict UTF-8 check, and UTF-16 to bytes in either order. Most tests are tables
 * of input and expected output run through the function in both directions where one exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/code_page.h"
#include "platform/text/trim.h"
#include "platform/text/utf16_bytes.h"
#include "platform/text/utf8.h"
#include "tests/support/beyond_code_page_936.h"

namespace zudu::text {
namespace {

struct CodePageCase {
    std::u16string wide;
    std::string ansi;
};

TEST(CodePageTest, TextOfTheCodePageRoundTrips) {
    const std::vector<CodePageCase> cases = {
        {u"", ""},
        {u"plain ASCII 0-9", "plain ASCII 0-9"},
        {u"中文", "\xD6\xD0\xCE\xC4"},
        {u"企业语料", "\xC6\xF3\xD2\xB5\xD3\xEF\xC1\xCF"},
        {u"全角，标点。", "\xC8\xAB\xBD\xC7\xA3\xAC\xB1\xEA\xB5\xE3\xA1\xA3"},
        {u"\u20AC", "\x80"},  // the code page's one single-byte extra
        {u"\u00B7\u2014", "\xA1\xA4\xA1\xAA"},
        {u"\u4E02", "\x81\x40"},  // a GBK extension character with a low trail byte
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const CodePageCase& c : cases) {
        EXPECT_EQ(WideToAnsi(c.wide), c.ansi);
        EXPECT_EQ(AnsiToWide(c.ansi), c.wide);
    }
}

TEST(CodePageTest, ACharacterTheCodePageLacksBecomesOneQuestionMark) {
    // One '?' per unmappable character: a surrogate pair gives one, and so does each lone
    // surrogate.
    EXPECT_EQ(WideToAnsi(u"a\u00E4b"), "a?b");
    EXPECT_EQ(WideToAnsi(u"a\U0001F600b"), "a?b");  // a surrogate pair is one character
    EXPECT_EQ(WideToAnsi(u"a\xD800"), "a?");        // a lone surrogate at the end
    EXPECT_EQ(WideToAnsi(u"\xDC00z\xD800y"), "?z?y");
}

TEST(CodePageTest, BytesThatStartNoCharacterBecomeQuestionMarks) {
    EXPECT_EQ(AnsiToWide("a\x81"), u"a?");    // lead byte cut short at the end
    EXPECT_EQ(AnsiToWide("\x81 b"), u"? b");  // lead byte without a trail byte
    // The literal is split so that "c" is not read as part of the hex escape.
    EXPECT_EQ(AnsiToWide("\xFF"
                         "c"),
              u"?c");
}

TEST(CodePageTest, AnUnassignedDoubleByteCodeIsOneCharacterAndTheRestStaysInStep) {
    // A2E3 has a lead and a trail byte but no character; "中文" behind it must survive.
    EXPECT_EQ(AnsiToWide("\xA2\xE3\xD6\xD0\xCE\xC4"), u"?中文");
    EXPECT_EQ(AnsiToWide("\xA2\xE3"
                         "ab"),
              u"?ab");
    // 0x7F cannot be a trail byte, so only the lead byte becomes '?' and 0x7F and 'a' are read as
    // themselves.
    EXPECT_EQ(AnsiToWide("\x81\x7F"
                         "a"),
              u"?\x7F"
              "a");  // 0x7F is no trail byte
}

TEST(CodePageTest, LongTextConvertsWhole) {
    std::u16string wide;
    std::string ansi;
    // 5000 repetitions give 15000 bytes and 10000 units, checking that long input is converted
    // whole.
    for (int i = 0; i < 5000; ++i) {
        wide += u"中a";
        ansi +=
            "\xD6\xD0"
            "a";
    }
    EXPECT_EQ(WideToAnsi(wide), ansi);
    EXPECT_EQ(AnsiToWide(ansi), wide);
}

TEST(SystemCodePageTest, EveryTextComesBackAsItWas) {
    std::vector<std::u16string> texts = {u"", u"中文 ASCII", u"\u20AC\u00B7", u"a\xD800",
                                         u"\xDC00z\xD800y"};  // lone surrogates
    for (const auto& beyond : testing::TextsBeyondCodePage936())
        texts.push_back(beyond.text);
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(ToUtf8(text));
        // Lone surrogates must round-trip too, so the conversion cannot drop or replace them.
        EXPECT_EQ(SystemCodePageToWide(WideToSystemCodePage(text)), text);
    }
}

TEST(SystemCodePageTest, IsUtf8) {
    EXPECT_EQ(WideToSystemCodePage(u"中\U0001F600ß"), "\xE4\xB8\xAD\xF0\x9F\x98\x80\xC3\x9F");
    EXPECT_EQ(SystemCodePageToWide("\xE4\xB8\xAD\xF0\x9F\x98\x80\xC3\x9F"), u"中\U0001F600ß");
}

TEST(Utf8Test, PerUnitEncodingGivesEachSurrogateItsOwnThreeBytes) {
    EXPECT_EQ(EncodeUtf8PerUnit(u"A\u00E9\u4E2D"), "A\xC3\xA9\xE4\xB8\xAD");
    // U+1F600 becomes two three-byte surrogate encodings, six bytes instead of the four of
    // standard UTF-8.
    EXPECT_EQ(EncodeUtf8PerUnit(u"\U0001F600"), "\xED\xA0\xBD\xED\xB8\x80");
    // U+07FF, U+0800 and U+FFFF sit on the limits between two- and three-byte forms.
    EXPECT_EQ(EncodeUtf8PerUnit(u"\u07FF\u0800\uFFFF"), "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF");
    EXPECT_EQ(EncodeUtf8PerUnit(std::u16string(1, u'\0')), std::string(1, '\0'));
}

TEST(Utf8Test, StandardEncodingJoinsSurrogatePairs) {
    EXPECT_EQ(ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(ToUtf8(u"\U0010FFFF"), "\xF4\x8F\xBF\xBF");
    EXPECT_EQ(ToUtf8(u"中文"), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(ToUtf8(u"\xD800x"), "\xED\xA0\x80x");  // a lone surrogate keeps its unit
}

TEST(Utf8Test, DecodingReadsBothFormsBack) {
    for (const std::u16string& text :
         {std::u16string(u"plain"), std::u16string(u"中文\u00E9"), std::u16string(u"\U0001F600!"),
          std::u16string(u"\u0800\uFFFF\u07FF\u0080\u007F")}) {
        // Each decoder must read back the output of its matching encoder.
        EXPECT_EQ(DecodeUtf8(EncodeUtf8PerUnit(text)), text);
        EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    }
}

TEST(Utf8Test, EachByteThatStartsNoValidSequenceGivesOneReplacement) {
    struct Case {
        std::string bytes;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {"\x80", u"\uFFFD"},
        {"a\xC3", u"a\uFFFD"},  // cut short at the end
        {"\xE4\xB8"
         "A",
         u"\uFFFD\uFFFDA"},                                 // cut short before a plain byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong "/"
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xFE\xFF", u"\uFFFD\uFFFD"},
        {"\xE4\xB8\xAD\xFF\xE6\x96\x87", u"中\uFFFD文"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << ::testing::PrintToString(c.bytes);
}

TEST(TrimTest, WhiteSpaceAndControlCharactersGoFromBothEnds) {
    struct Case {
        std::u16string text;
        std::u16string trimmed;
    };
    const std::vector<Case> cases = {
        {u"", u""},
        {u" \t\r\n", u""},
        {u"\r中 文\a", u"中 文"},
        {u"\u3000全角\u3000", u"全角"},
        {u"\u00A0\u2003\u2028x\u202F\u205F\u1680\u0085", u"x"},
        {u"\x01\x1F\x7F\x9Fx\x0B\x0C", u"x"},
        {std::u16string(u"\0x\0", 3), u"x"},
        {u"\u200Bx\uFEFF", u"\u200Bx\uFEFF"},  // zero-width characters are neither
        {u"a \r\n b", u"a \r\n b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimWhiteAndControl(c.text), c.trimmed);
        // Trimming both ends at once must equal trimming right then left.
        EXPECT_EQ(TrimLeftWhiteAndControl(TrimRightWhiteAndControl(c.text)), c.trimmed);
    }
    EXPECT_EQ(TrimLeftWhiteAndControl(u" \rx \r"), u"x \r");
    EXPECT_EQ(TrimRightWhiteAndControl(u" \rx \r"), u" \rx");
}

TEST(TrimTest, AnsiTrimmingDropsTheBytesUpToBlank) {
    EXPECT_EQ(TrimAnsi(""), "");
    EXPECT_EQ(TrimAnsi(" \t\r\n"), "");
    // Explicit length 8 keeps the leading NUL; bytes up to and including blank go from both ends.
    EXPECT_EQ(TrimAnsi(std::string("\0 \x1F"
                                   "ab c\x01 ",
                                   8)),
              "ab c");
    // Bytes above 0x7F, the halves of code page 936 characters among them, stay.
    EXPECT_EQ(TrimAnsi(" \xD6\xD0\xA1\xA1 "), "\xD6\xD0\xA1\xA1");
    EXPECT_EQ(TrimAnsi("\x7F"
                       "a\x7F"),
              "\x7F"
              "a\x7F");
}

TEST(AsciiUpperCaseTest, OnlyTheLettersAToZChange) {
    // Only a–z change; neighbours of the letter range and the digits stay.
    EXPECT_EQ(AsciiUpperCase(std::string("abc xyz ABC 019 `{@[")), "ABC XYZ ABC 019 `{@[");
    // Letters outside ASCII, full-width forms among them, are left as they are.
    EXPECT_EQ(AsciiUpperCase(std::u16string(u"doc \u00E4\u00DF\u0430 \uFF41")),
              u"DOC \u00E4\u00DF\u0430 \uFF41");
    EXPECT_EQ(AsciiUpperCase(std::string("\xC3\xA4x")), "\xC3\xA4X");
}

TEST(IsStrictUtf8Test, RefusesWhatIsNotUtf8) {
    struct Case {
        std::string bytes;
        bool strict;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"\xE4\xB8\xAD\xF0\x9F\x98\x80", true},  // a Chinese character and an emoji
        {"\xC0\xAF", false},                     // overlong slash
        {"\xED\xA0\x80", false},                 // an encoded surrogate
        {"\xE4\xB8", false},                     // cut short
        {"\xD6\xD0", false},                     // code page 936
        {"\xF4\x90\x80\x80", false},             // above U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsStrictUtf8(c.bytes), c.strict) << c.bytes;
}

TEST(Utf16BytesTest, BothByteOrdersRoundTripAndACutUnitIsMarked) {
    const std::u16string text = u"a\u4E2D\U0001F600";
    for (bool littleEndian : {true, false}) {
        EXPECT_EQ(DecodeUtf16Bytes(EncodeUtf16Bytes(text, littleEndian), littleEndian), text);
    }
    EXPECT_EQ(EncodeUtf16Bytes(u"a", true), std::string("a\0", 2));
    EXPECT_EQ(EncodeUtf16Bytes(u"a", false), std::string("\0a", 2));
    // A lone trailing byte cannot form a unit and becomes one U+FFFD.
    EXPECT_EQ(DecodeUtf16Bytes(std::string("a\0b", 3), true), u"a\uFFFD");
}

}  // namespace
}  // namespace zudu::text
