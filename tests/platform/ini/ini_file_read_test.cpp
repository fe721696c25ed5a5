/*
 * Tests how IniFile reads. It covers section and key names matched without regard to case and with
 * blanks trimmed, quote removal, defaults for anything missing, integer and boolean parsing,
 * duplicate and malformed lines, and line endings. Each test writes settings.ini as raw bytes
 * through the fixture and opens an IniFile on it. No read keeps a cache, so each call sees the
 * file as it stands. A file that does not exist reads as empty and is not created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ini/ini_file.h"
#include "tests/platform/ini/support/ini_test_folder.h"

namespace zudu::ini {
namespace {

using Names = std::vector<std::u16string>;

class IniFileReadTest : public testing::IniTestFolder {
  protected:
    IniFile Settings(const std::string& bytes) {
        Write("settings.ini", bytes);
        return IniFile(File("settings.ini"));
    }
};

TEST_F(IniFileReadTest, NamesMatchWithoutRegardToCase) {
    IniFile ini = Settings("[LabColor]\r\nLabWord=255\r\n");
    EXPECT_EQ(ini.ReadInteger(u"labcolor", u"LABWORD", 0), 255);
    EXPECT_EQ(ini.ReadString(u"LABCOLOR", u"labWord", u""), u"255");
    EXPECT_TRUE(ini.ValueExists(u"LABCOLOR", u"labword"));
    EXPECT_TRUE(ini.SectionExists(u"labCOLOR"));
}

TEST_F(IniFileReadTest, BlanksAroundNamesAndValuesDoNotCount) {
    // Blanks around and inside the brackets and on both sides of "=" are trimmed, and names passed
    // in are trimmed the same way, so " FTP " and " Host " still match.
    IniFile ini = Settings("  [ FTP ]  \r\n  Host  =  ftp.example.test  \r\n\tPort\t=\t21\t\r\n");
    EXPECT_EQ(ini.ReadString(u"FTP", u"Host", u""), u"ftp.example.test");
    EXPECT_EQ(ini.ReadInteger(u"FTP", u"Port", 0), 21);
    EXPECT_EQ(ini.ReadString(u" FTP ", u" Host ", u""), u"ftp.example.test");
    EXPECT_EQ(ini.ReadSection(u"FTP"), (Names{u"Host", u"Port"}));
    EXPECT_EQ(ini.ReadSections(), (Names{u"FTP"}));
}

TEST_F(IniFileReadTest, OnePairOfMatchingQuotesIsDropped) {
    struct Case {
        std::string line;
        std::u16string expected;
    };
    // A pair is dropped only when the value has at least two characters and starts and ends with
    // the same quote sign, and only the outermost pair goes. So a lone or unclosed quote,
    // mismatched signs and inner quotes all stay, and ""twice"" keeps one pair.
    const std::vector<Case> cases = {
        {"v=\"quoted\"", u"quoted"},
        {"v='single'", u"single"},
        {"v=\" padded \"", u" padded "},
        {"v=\"\"", u""},
        {"v=\"", u"\""},
        {"v=\"open", u"\"open"},
        {"v='mixed\"", u"'mixed\""},
        {"v=\"\"twice\"\"", u"\"twice\""},
        {"v=in \"the\" middle", u"in \"the\" middle"},
    };
    for (const Case& c : cases) {
        // LF-only endings here, so quote handling is tested apart from CR handling.
        IniFile ini = Settings("[s]\n" + c.line + "\n");
        EXPECT_EQ(ini.ReadString(u"s", u"v", u"default"), c.expected) << c.line;
    }
}

TEST_F(IniFileReadTest, MissingFileSectionOrKeyGivesTheDefault) {
    IniFile missing(File("absent.ini"));
    EXPECT_EQ(missing.ReadString(u"LogIn", u"UserName", u"pm"), u"pm");
    // 0xFF000000 does not fit int32_t, so the cast wraps it to -16777216, and the default must
    // come back unchanged.
    EXPECT_EQ(missing.ReadInteger(u"LabColor", u"LabSrc", static_cast<int32_t>(0xFF000000)),
              -16777216);
    EXPECT_TRUE(missing.ReadBool(u"Dict", u"baidu", true));
    EXPECT_FALSE(missing.SectionExists(u"Dict"));
    EXPECT_TRUE(missing.ReadSections().empty());
    // Reading a missing file leaves no file behind.
    EXPECT_FALSE(Exists("absent.ini"));

    IniFile ini = Settings("[Url]\r\nOther=1\r\n");
    // An existing section without the key gives the default too, here the empty string.
    EXPECT_EQ(ini.ReadString(u"Url", u"VuzerivuRoot", u""), u"");
    EXPECT_EQ(ini.ReadString(u"LogIn", u"UserName", u"pm"), u"pm");
    EXPECT_FALSE(ini.ValueExists(u"Url", u"VuzerivuRoot"));
}

TEST_F(IniFileReadTest, AnEmptyValueIsAValueAndNotTheDefault) {
    IniFile ini = Settings("[LogIn]\r\npassword=\r\n");
    // "password=" is present with an empty value, so the string read returns empty. Empty text is
    // no number, though, so the integer read falls back to 7.
    EXPECT_EQ(ini.ReadString(u"LogIn", u"password", u"123"), u"");
    EXPECT_TRUE(ini.ValueExists(u"LogIn", u"password"));
    EXPECT_EQ(ini.ReadInteger(u"LogIn", u"password", 7), 7);
}

TEST_F(IniFileReadTest, IntegersAndBooleansReadAsTheClassLibraryReadsThem) {
    struct Case {
        std::string value;
        int32_t integer;  // read with the default 99
        bool flag;        // read with the default true
    };
    // The trimmed, unquoted value is parsed as an integer, and ReadBool is that integer being
    // nonzero. Any value that is no integer gives the default for both reads. " 12 " works because
    // the line is trimmed first. The quoted " 12 " is trimmed before its quotes are dropped, so it
    // keeps a trailing blank, and that blank spoils the number.
    const std::vector<Case> cases = {
        {"0", 0, false},     {"1", 1, true},
        {"-1", -1, true},    {"-16777216", -16777216, true},
        {"0x1F", 31, true},  {"0xFF000000", -16777216, true},
        {" 12 ", 12, true},  {"\" 12 \"", 99, true},
        {"False", 99, true}, {"false", 99, true},
        {"True", 99, true},  {"abc", 99, true},
        {"", 99, true},      {"0x0", 0, false},
        {"00", 0, false},
    };
    for (const Case& c : cases) {
        IniFile ini = Settings("[Translate]\r\ngoogle=" + c.value + "\r\n");
        EXPECT_EQ(ini.ReadInteger(u"Translate", u"google", 99), c.integer) << c.value;
        EXPECT_EQ(ini.ReadBool(u"Translate", u"google", true), c.flag) << c.value;
    }
    // A value that is no number keeps the default, also when that default is false.
    IniFile ini = Settings("[Other]\r\njianrong=True\r\n");
    EXPECT_FALSE(ini.ReadBool(u"Other", u"jianrong", false));
}

TEST_F(IniFileReadTest, OnlyTheFirstOfTwoSameNamedSectionsOrKeysCounts) {
    // [A] matches [a] without regard to case, so it is a duplicate, and lookups search only the
    // first [a]. That leaves j unreachable and makes k read "first". ReadSection lists every key
    // line of that first section, repeats included, and ReadSections lists each header as spelled.
    IniFile ini = Settings("[a]\nk=first\nk=second\n[b]\nx=1\n[A]\nk=third\nj=only later\n");
    EXPECT_EQ(ini.ReadString(u"a", u"k", u""), u"first");
    EXPECT_EQ(ini.ReadString(u"a", u"j", u"none"), u"none");
    EXPECT_EQ(ini.ReadSection(u"A"), (Names{u"k", u"k"}));
    EXPECT_EQ(ini.ReadSections(), (Names{u"a", u"b", u"A"}));
}

TEST_F(IniFileReadTest, CommentsAndLinesWithoutEqualsSignAreNoKeys) {
    IniFile ini = Settings(
        "before=the first section\r\n"
        "[s]\r\n"
        "; note=not a key\r\n"
        "just some words\r\n"
        "key=value ; stays part of the value\r\n"
        "a=b=c\r\n");
    // ";" starts a comment only at the start of a line, and a line without "=" is skipped. The key
    // ends at the first "=", so "b=c" is the value. The line before any header belongs to no
    // section, not even one named by the empty string.
    EXPECT_EQ(ini.ReadSection(u"s"), (Names{u"key", u"a"}));
    EXPECT_EQ(ini.ReadString(u"s", u"; note", u"-"), u"-");
    EXPECT_EQ(ini.ReadString(u"s", u"just some words", u"-"), u"-");
    EXPECT_EQ(ini.ReadString(u"s", u"key", u""), u"value ; stays part of the value");
    EXPECT_EQ(ini.ReadString(u"s", u"a", u""), u"b=c");
    EXPECT_EQ(ini.ReadSections(), (Names{u"s"}));
    EXPECT_EQ(ini.ReadString(u"", u"before", u"-"), u"-");
}

TEST_F(IniFileReadTest, AnEmptyKeyNameReadsAsTheDefault) {
    IniFile ini = Settings("[s]\n=nameless\n");
    // Trimmed to nothing, "  " is the empty name as well, so the "=nameless" line is never found.
    EXPECT_EQ(ini.ReadString(u"s", u"", u"default"), u"default");
    EXPECT_EQ(ini.ReadString(u"s", u"  ", u"default"), u"default");
}

TEST_F(IniFileReadTest, ASectionHeaderWithoutClosingBracketStillStartsASection) {
    // The name runs to the closing bracket, or to the end of the line when there is none, and
    // words after the bracket are ignored.
    IniFile ini = Settings("[open\nk=1\n[closed] trailing words\nk=2\n");
    EXPECT_EQ(ini.ReadInteger(u"open", u"k", 0), 1);
    EXPECT_EQ(ini.ReadInteger(u"closed", u"k", 0), 2);
}

TEST_F(IniFileReadTest, ASectionWithoutKeysDoesNotExist) {
    // The built settings file starts with empty sections like this one.
    IniFile ini = Settings("[LabColor]\r\n\r\n[Other]\r\njianrong=0\r\n");
    // SectionExists needs at least one key, while ReadSections lists every header, so the two
    // differ for LabColor.
    EXPECT_FALSE(ini.SectionExists(u"LabColor"));
    EXPECT_TRUE(ini.SectionExists(u"Other"));
    EXPECT_EQ(ini.ReadSections(), (Names{u"LabColor", u"Other"}));
}

TEST_F(IniFileReadTest, LineEndingsOfAnyKindAndAMissingLastOneReadAlike) {
    // Mixed LF and CRLF endings, and a last line with no ending at all.
    IniFile ini = Settings("[s]\na=1\r\nb=2\nc=3");
    EXPECT_EQ(ini.ReadInteger(u"s", u"a", 0), 1);
    EXPECT_EQ(ini.ReadInteger(u"s", u"b", 0), 2);
    EXPECT_EQ(ini.ReadInteger(u"s", u"c", 0), 3);
}

TEST_F(IniFileReadTest, EveryReadSeesTheFileAsItIsNow) {
    IniFile ini = Settings("[cfg]\r\nver=1.0\r\n");
    EXPECT_EQ(ini.ReadString(u"cfg", u"ver", u""), u"1.0");
    // The file is rewritten without going through the IniFile; the next read must see 2.0, and
    // after removal the default.
    Write("settings.ini", "[cfg]\r\nver=2.0\r\n");
    EXPECT_EQ(ini.ReadString(u"cfg", u"ver", u""), u"2.0");
    std::filesystem::remove(File("settings.ini"));
    EXPECT_EQ(ini.ReadString(u"cfg", u"ver", u"gone"), u"gone");
}

TEST_F(IniFileReadTest, ANameEndsAtItsFirstZeroCharacter) {
    IniFile ini = Settings("[s]\nkey=v\n");
    // Eleven units with a zero after "key"; only "key" counts, so the lookup matches.
    EXPECT_EQ(ini.ReadString(u"s", std::u16string(u"key\0ignored", 11), u""), u"v");
}

TEST_F(IniFileReadTest, TheBuiltSettingsFileReadsWithItsDefaults) {
    // No Write comes first, so this reads the config.ini the program folder already holds. The
    // test needs each listed header in it, and the reads below to return the defaults passed.
    IniFile ini(File("config.ini"));
    EXPECT_EQ(ini.ReadInteger(u"LabColor", u"LabWord", 0xFF00FF), 0xFF00FF);
    EXPECT_TRUE(ini.ReadBool(u"Dict", u"baidu", true));
    EXPECT_FALSE(ini.ReadBool(u"Other", u"jianrong", false));
    for (const char16_t* section : {u"LabColor", u"Other", u"LogIn", u"Translate", u"Dict", u"cfg",
                                    u"guanggao", u"SearchFile", u"FTP"}) {
        const Names sections = ini.ReadSections();
        EXPECT_NE(std::find(sections.begin(), sections.end(), section), sections.end())
            << std::string(section, section + std::char_traits<char16_t>::length(section));
    }
}

}  // namespace
}  // namespace zudu::ini
