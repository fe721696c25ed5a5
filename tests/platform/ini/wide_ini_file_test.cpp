/*
 * Tests WideIniFile, which takes UTF-16 names and values like IniFile but picks the encoding per
 * file. A UTF-16 file with its mark stays UTF-16, and a file without a mark is UTF-8 when its
 * bytes are valid UTF-8 and code page 936 otherwise. A new file is UTF-8 with LF endings. A code
 * page 936 file keeps that encoding while every written character fits; otherwise the whole file
 * turns UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ini/ini_file.h"
#include "tests/platform/ini/support/ini_test_folder.h"

namespace zudu::ini {
namespace {

const std::string kChineseGbk = "\xD6\xD0\xCE\xC4";  // "中文" in code page 936
const std::string kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";
const std::string kGrinningUtf8 = "\xF0\x9F\x98\x80";  // U+1F600

// Puts the FF FE mark first, then each UTF-16 unit low byte first; a surrogate pair passes as its
// two units.
std::string Utf16Le(std::u16string_view text) {
    std::string out = "\xFF\xFE";
    for (char16_t unit : text) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
    return out;
}

class WideIniFileTest : public testing::IniTestFolder {
  protected:
    WideIniFile Login(const std::string& bytes) {
        Write("zudu.Cfg", bytes);
        return WideIniFile(File("zudu.Cfg"));
    }
    std::string Bytes() const { return Read("zudu.Cfg"); }
};

TEST_F(WideIniFileTest, ANewFileIsUtf8AndKeepsEveryCharacter) {
    WideIniFile cfg(File("zudu.Cfg"));
    cfg.WriteString(u"cfg", u"lu", u"中文\U0001F600");
    cfg.WriteBool(u"cfg", u"mp", true);
    // LF endings and the four-byte UTF-8 form of U+1F600, where IniFile would write CRLF and a
    // question mark.
    EXPECT_EQ(Bytes(), "[cfg]\nlu=" + kChineseUtf8 + kGrinningUtf8 + "\nmp=1\n");
    EXPECT_EQ(cfg.ReadString(u"cfg", u"lu", u""), u"中文\U0001F600");
    EXPECT_TRUE(cfg.ReadBool(u"cfg", u"mp", false));
}

TEST_F(WideIniFileTest, AUtf16FileWithItsMarkStaysUtf16) {
    WideIniFile cfg =
        Login(Utf16Le(u"; 登录\r\n[cfg]\r\nlogurl=login.example.test\r\nlu=中文\r\n"));
    EXPECT_EQ(cfg.ReadString(u"CFG", u"LOGURL", u""), u"login.example.test");
    EXPECT_EQ(cfg.ReadString(u"cfg", u"lu", u""), u"中文");
    cfg.WriteString(u"cfg", u"lu", u"\U0001F600");
    cfg.WriteBool(u"cfg", u"il", false);
    // The comment line, CRLF endings and the mark survive, and the new key il follows the last key
    // of [cfg].
    EXPECT_EQ(
        Bytes(),
        Utf16Le(u"; 登录\r\n[cfg]\r\nlogurl=login.example.test\r\nlu=\U0001F600\r\nil=0\r\n"));
}

TEST_F(WideIniFileTest, AFileWithoutMarkIsUtf8WhenItIsValidUtf8) {
    WideIniFile cfg = Login("[cfg]\nlu=" + kChineseUtf8 + "\n");
    EXPECT_EQ(cfg.ReadString(u"cfg", u"lu", u""), u"中文");
}

TEST_F(WideIniFileTest, AFileWithoutMarkThatIsNoUtf8IsCodePage936) {
    WideIniFile cfg = Login("[cfg]\r\nlu=" + kChineseGbk + "\r\nmp=1\r\n");
    EXPECT_EQ(cfg.ReadString(u"cfg", u"lu", u""), u"中文");
    // What code page 936 can hold keeps the file as it was.
    cfg.WriteBool(u"cfg", u"mp", false);
    // mp changes in place and up is appended, both in code page 936, since both fit.
    cfg.WriteString(u"cfg", u"up", u"中文");
    EXPECT_EQ(Bytes(), "[cfg]\r\nlu=" + kChineseGbk + "\r\nmp=0\r\nup=" + kChineseGbk + "\r\n");
}

TEST_F(WideIniFileTest, ACodePage936FileTurnsUtf8RatherThanLoseACharacter) {
    WideIniFile cfg = Login("[cfg]\r\nlu=" + kChineseGbk + "\r\n");
    cfg.WriteString(u"cfg", u"up", u"\U0001F600");
    // U+1F600 has no code page 936 form, so the whole file is rewritten as UTF-8, including the
    // existing lu value, while the CRLF endings stay.
    EXPECT_EQ(Bytes(), "[cfg]\r\nlu=" + kChineseUtf8 + "\r\nup=" + kGrinningUtf8 + "\r\n");
    EXPECT_EQ(cfg.ReadString(u"cfg", u"lu", u""), u"中文");
    EXPECT_EQ(cfg.ReadString(u"cfg", u"up", u""), u"\U0001F600");
}

TEST_F(WideIniFileTest, NamesOfAnyScriptMatchWithoutRegardToCase) {
    WideIniFile cfg = Login("[ÄRGER]\nΣΊΣΥΦΟΣ=1\n");
    // The key ends in the ordinary lower-case sigma, yet matches the upper-case sigma in the file.
    EXPECT_EQ(cfg.ReadInteger(u"ärger", u"σίσυφοσ", 0), 1);
}

TEST_F(WideIniFileTest, NumbersAndBooleansReadAsInTheEightBitKind) {
    WideIniFile cfg = Login("[cfg]\nmp=False\nil=-1\nn=0x1F\n");
    // "False" is no number, so the default is returned, as in IniFile.
    EXPECT_FALSE(cfg.ReadBool(u"cfg", u"mp", false));
    EXPECT_TRUE(cfg.ReadBool(u"cfg", u"il", false));
    EXPECT_EQ(cfg.ReadInteger(u"cfg", u"n", 0), 31);
}

TEST_F(WideIniFileTest, ALoneSurrogateNeverSpoilsTheUtf8File) {
    WideIniFile cfg = Login("[cfg]\nlu=" + kChineseUtf8 + "\n");
    // A lone high surrogate has no UTF-8 form; it is stored as U+FFFD, so the file stays valid
    // UTF-8 and lu still decodes.
    cfg.WriteString(u"cfg", u"up", std::u16string(1, u'\xD800'));
    EXPECT_EQ(cfg.ReadString(u"cfg", u"lu", u""), u"中文");
    EXPECT_EQ(cfg.ReadString(u"cfg", u"up", u""), u"\uFFFD");
}

}  // namespace
}  // namespace zudu::ini
