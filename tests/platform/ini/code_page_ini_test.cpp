/*
 * Tests that IniFile stores files without a byte order mark in code page 936. UTF-16 values go
 * into the file as code page bytes, names and values come back as UTF-16, and characters the code
 * page lacks become a question mark. A file that starts with a UTF-8 or UTF-16 mark is read and
 * rewritten in that encoding instead. Each test overwrites config.ini with raw bytes through the
 * fixture, opens an IniFile on it, and compares the raw bytes after each write.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini/ini_file.h"
#include "tests/platform/ini/support/ini_test_folder.h"

namespace zudu::ini {
namespace {

using Names = std::vector<std::u16string>;

// "中文" and "企业语料" in code page 936.
const std::string kChineseGbk = "\xD6\xD0\xCE\xC4";
const std::string kCorpusGbk = "\xC6\xF3\xD2\xB5\xD3\xEF\xC1\xCF";

// Settings replaces config.ini with exactly the given bytes before opening it, so each test starts
// from known content; Bytes returns the file as it is afterwards.
class CodePageIniTest : public testing::IniTestFolder {
  protected:
    IniFile Settings(const std::string& bytes) {
        Write("config.ini", bytes);
        return IniFile(File("config.ini"));
    }
    std::string Bytes() const { return Read("config.ini"); }
};

TEST_F(CodePageIniTest, ChineseValuesAreWrittenAsCodePage936Bytes) {
    IniFile ini = Settings("[LogIn]\r\n");
    ini.WriteString(u"LogIn", u"UserName", u"中文");
    // The key line is added under the existing header with a CRLF ending, and the value is stored
    // as the four code page bytes rather than as UTF-8.
    EXPECT_EQ(Bytes(), "[LogIn]\r\nUserName=" + kChineseGbk + "\r\n");
    EXPECT_EQ(ini.ReadString(u"LogIn", u"UserName", u""), u"中文");
}

TEST_F(CodePageIniTest, CodePage936NamesAndValuesReadAsUtf16) {
    // Section, key and value are all code page 936 bytes here, so all three must decode before the
    // UTF-16 lookups below can match.
    IniFile ini = Settings("[" + kCorpusGbk + "]\r\n" + kChineseGbk + "=" + kCorpusGbk + "\r\n");
    EXPECT_EQ(ini.ReadString(u"企业语料", u"中文", u""), u"企业语料");
    EXPECT_EQ(ini.ReadSections(), (Names{u"企业语料"}));
    EXPECT_EQ(ini.ReadSection(u"企业语料"), (Names{u"中文"}));
}

TEST_F(CodePageIniTest, ACharacterTheCodePageLacksIsStoredAsAQuestionMark) {
    IniFile ini = Settings("");
    // U+1F600 is a surrogate pair, two UTF-16 units, yet it turns into a single question mark, so
    // "a", pair, "b" reads back as three characters.
    ini.WriteString(u"s", u"k", u"a\U0001F600b");
    EXPECT_EQ(ini.ReadString(u"s", u"k", u""), u"a?b");
    // The default goes through the same conversion: a missing key returns the code page form of
    // the default, so the emoji default comes back as a question mark.
    EXPECT_EQ(ini.ReadString(u"s", u"missing", u"\U0001F600"), u"?");
}

TEST_F(CodePageIniTest, LettersOfOtherScriptsMatchWithoutRegardToCase) {
    IniFile ini = Settings("[\xA7\xA1\xA7\xA2]\r\nk=1\r\n");  // "АБ" in code page 936
    // The section is asked for in lower case and the key in upper case, the opposite of the file,
    // so case folding must reach non-ASCII letters the code page holds.
    EXPECT_EQ(ini.ReadInteger(u"аб", u"K", 0), 1);
}

TEST_F(CodePageIniTest, AFileWithAByteOrderMarkKeepsItsEncoding) {
    struct Case {
        std::string mark;
        // Plain function pointer, so the three lambdas below can share one type once unary plus
        // converts them.
        std::string (*encode)(const std::u16string&);
    };
    const auto utf8 = [](const std::u16string& text) {
        std::string out;
        for (char16_t unit : text) {
            if (unit < 0x80) {
                out.push_back(static_cast<char>(unit));
            } else {  // enough for the characters of this test
                // Every non-ASCII unit in this test is a CJK character at or above U+0800, so the
                // three-byte form always suffices: U+4E2D gives E4 B8 AD.
                out.push_back(static_cast<char>(0xE0 | unit >> 12));
                out.push_back(static_cast<char>(0x80 | (unit >> 6 & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
            }
        }
        return out;
    };
    const auto utf16le = [](const std::u16string& text) {
        std::string out;
        for (char16_t unit : text) {
            out.push_back(static_cast<char>(unit & 0xFF));
            out.push_back(static_cast<char>(unit >> 8));
        }
        return out;
    };
    const auto utf16be = [](const std::u16string& text) {
        std::string out;
        for (char16_t unit : text) {
            out.push_back(static_cast<char>(unit >> 8));
            out.push_back(static_cast<char>(unit & 0xFF));
        }
        return out;
    };
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBF", +utf8}, {"\xFF\xFE", +utf16le}, {"\xFE\xFF", +utf16be}};
    for (const Case& c : cases) {
        IniFile ini = Settings(c.mark + c.encode(u"[cfg]\r\nver=中文\r\n"));
        EXPECT_EQ(ini.ReadString(u"cfg", u"ver", u""), u"中文");
        ini.WriteString(u"cfg", u"ver", u"企业语料");
        ini.WriteString(u"guanggao", u"url", u"x");
        // The expected bytes come from the same encoder, so both the changed value and the whole
        // new section must be in the file's own encoding, with its mark still first.
        EXPECT_EQ(Bytes(), c.mark + c.encode(u"[cfg]\r\nver=企业语料\r\n[guanggao]\r\nurl=x\r\n"));
    }
}

TEST_F(CodePageIniTest, BytesThatAreNoCodePage936TextSurviveAWriteElsewhere) {
    // A lone lead byte and bytes that map to nothing stay exactly as they were.
    const std::string odd = "[odd]\r\nv=\x81\x20\xFF\x80\r\n";
    IniFile ini = Settings(odd);
    ini.WriteString(u"new", u"k", u"中文");
    // The odd line comes back unchanged ahead of the appended section, so a write does not
    // re-encode lines it leaves alone.
    EXPECT_EQ(Bytes(), odd + "[new]\r\nk=" + kChineseGbk + "\r\n");
}

}  // namespace
}  // namespace zudu::ini
