/*
 * Exercises IniFile writes. A change touches only the line or section concerned and keeps every
 * other byte. New keys and sections land at fixed places, values cannot spill into new lines, and
 * failures raise IniWriteError and leave the file as it was. Further tests cover file creation,
 * permissions, symbolic links, and several threads, where each write must keep the others' keys
 * and a reader must never see a partial file. Each test seeds settings.ini with raw bytes and
 * compares the result byte for byte.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/ini/ini_file.h"
#include "tests/platform/ini/support/ini_test_folder.h"

namespace zudu::ini {
namespace {

namespace fs = std::filesystem;

class IniFileWriteTest : public testing::IniTestFolder {
  protected:
    IniFile Settings(const std::string& bytes) {
        Write("settings.ini", bytes);
        return IniFile(File("settings.ini"));
    }
    std::string Bytes() const { return Read("settings.ini"); }
};

// Everything a user or another tool may have put into the file that is not a plain key.
const std::string kUntouchable =
    "; settings of the program\r\n"
    "stray line before any section\n"
    "[LabColor]\r\n"
    "  LabWord = 255  ; trailing words\r\n"
    "# not a comment here, nor a key\r\n"
    "\r\n"
    "[Other]\n"
    "jianrong=1\n"
    "\n"
    "[Bytes]\r\n"
    "odd=\x80\xFF\x81 end\r\n"
    "last=no line break";

TEST_F(IniFileWriteTest, AWriteKeepsEveryOtherLineByteForByte) {
    IniFile ini = Settings(kUntouchable);
    ini.WriteString(u"Other", u"jianrong", u"0");
    std::string expected = kUntouchable;
    // Ten characters, the length of "jianrong=1", are replaced, so the expectation differs from
    // the seed in one digit only.
    expected.replace(expected.find("jianrong=1"), 10, "jianrong=0");
    EXPECT_EQ(Bytes(), expected);
}

TEST_F(IniFileWriteTest, AChangedValueKeepsTheLineSpellingAndSpacing) {
    IniFile ini = Settings("[LABCOLOR]\r\n  LabWord = 255  \r\nLabPara=1\r\n");
    ini.WriteInteger(u"LabColor", u"labword", 16711935);
    ini.WriteInteger(u"labcolor", u"LABPARA", 65280);
    // The header and key keep their spelling, the leading spaces and the blanks around "=". The
    // old value and its trailing blanks give way to the new decimal text, and both names are
    // matched without regard to case.
    EXPECT_EQ(Bytes(), "[LABCOLOR]\r\n  LabWord = 16711935\r\nLabPara=65280\r\n");
}

TEST_F(IniFileWriteTest, ANewKeyGoesToTheEndOfItsSectionBeforeTheBlankLines) {
    IniFile ini = Settings("[LabColor]\r\n\r\n[Other]\r\njianrong=0\r\n; end of other\r\n\r\n\r\n");
    ini.WriteInteger(u"LabColor", u"LabWord", 1);
    ini.WriteInteger(u"LabColor", u"LabPara", 2);
    ini.WriteBool(u"Other", u"extra", true);
    // Each new key follows the last non-blank line of its section. So LabPara comes after LabWord,
    // and extra comes after the comment in Other but ahead of the two trailing blank lines. true
    // is written as 1.
    EXPECT_EQ(Bytes(),
              "[LabColor]\r\nLabWord=1\r\nLabPara=2\r\n\r\n"
              "[Other]\r\njianrong=0\r\n; end of other\r\nextra=1\r\n\r\n\r\n");
}

TEST_F(IniFileWriteTest, ANewSectionGoesToTheEndOfTheFile) {
    struct Case {
        std::string before;
        std::string after;
    };
    // A missing last line break is added before the new section, the new lines use the file's own
    // LF or CRLF ending, and an empty file gets CRLF.
    const std::vector<Case> cases = {
        {"[a]\r\nk=1\r\n", "[a]\r\nk=1\r\n[FTP]\r\nPort=21\r\n"},
        {"[a]\r\nk=1", "[a]\r\nk=1\r\n[FTP]\r\nPort=21\r\n"},
        {"[a]\nk=1\n", "[a]\nk=1\n[FTP]\nPort=21\n"},
        {"", "[FTP]\r\nPort=21\r\n"},
    };
    for (const Case& c : cases) {
        IniFile ini = Settings(c.before);
        ini.WriteString(u"FTP", u"Port", u"21");
        EXPECT_EQ(Bytes(), c.after) << c.before;
    }
}

TEST_F(IniFileWriteTest, TheFirstWriteCreatesAMissingFile) {
    IniFile ini(File("new.ini"));
    ini.WriteString(u"cfg", u"ver", u"1.2");
    // A missing file is created, with the same CRLF layout an empty file gets.
    EXPECT_EQ(Read("new.ini"), "[cfg]\r\nver=1.2\r\n");
    EXPECT_EQ(ini.ReadString(u"cfg", u"ver", u""), u"1.2");
}

TEST_F(IniFileWriteTest, IntegersAndBooleansAreWrittenAsDecimalText) {
    IniFile ini = Settings("");
    ini.WriteInteger(u"LabColor", u"LabSrc", static_cast<int32_t>(0xFF000000));
    ini.WriteInteger(u"LabColor", u"LabWord", 0xFF00FF);
    ini.WriteBool(u"Dict", u"baidu", true);
    ini.WriteBool(u"Dict", u"haici", false);
    // 0xFF00FF is written as 16711935 and the wrapped 0xFF000000 as -16777216; booleans become 1
    // and 0, and both read back.
    EXPECT_EQ(Bytes(),
              "[LabColor]\r\nLabSrc=-16777216\r\nLabWord=16711935\r\n"
              "[Dict]\r\nbaidu=1\r\nhaici=0\r\n");
    EXPECT_EQ(ini.ReadInteger(u"LabColor", u"LabSrc", 0), static_cast<int32_t>(0xFF000000));
    EXPECT_FALSE(ini.ReadBool(u"Dict", u"haici", true));
}

TEST_F(IniFileWriteTest, AValueCannotAddLinesOfItsOwn) {
    IniFile ini = Settings("[cfg]\r\nlu=old\r\n");
    ini.WriteString(u"cfg", u"lu", u"name\r\n[cfg]\r\nup=planted");
    ini.WriteString(u"cfg", u"other", u"one\ntwo");
    ini.WriteString(u"cfg", u"zero", std::u16string(u"before\0after", 12));
    // A value is cut at its first CR, LF or zero unit, so the planted header and key never reach
    // the file: lu keeps "name", other keeps "one", zero keeps "before".
    EXPECT_EQ(Bytes(), "[cfg]\r\nlu=name\r\nother=one\r\nzero=before\r\n");
    EXPECT_FALSE(ini.ValueExists(u"cfg", u"up"));
}

TEST_F(IniFileWriteTest, EraseSectionRemovesTheSectionWithAllItsLines) {
    IniFile ini = Settings("[a]\r\nk=1\r\n\r\n[FTP]\r\nHost=h\r\n; note\r\n\r\n[b]\r\nk=2\r\n");
    ini.EraseSection(u"ftp");
    // The header, its key, its comment and its trailing blank line go, up to the next header. The
    // blank line before [FTP] belongs to [a] and stays.
    EXPECT_EQ(Bytes(), "[a]\r\nk=1\r\n\r\n[b]\r\nk=2\r\n");
    EXPECT_FALSE(ini.SectionExists(u"FTP"));
}

TEST_F(IniFileWriteTest, DeleteKeyRemovesOnlyThatKeyLine) {
    IniFile ini = Settings("[a]\r\nk=1\r\nj=2\r\n[b]\r\nk=3\r\n");
    ini.DeleteKey(u"A", u"K");
    // Both names are matched without regard to case and only inside [a], so the k of [b] stays.
    EXPECT_EQ(Bytes(), "[a]\r\nj=2\r\n[b]\r\nk=3\r\n");
}

TEST_F(IniFileWriteTest, RemovingWhatIsNotThereTouchesNothing) {
    IniFile missing(File("absent.ini"));
    missing.EraseSection(u"a");
    missing.DeleteKey(u"a", u"k");
    EXPECT_FALSE(Exists("absent.ini"));

    IniFile ini = Settings("[a]\r\nk=1\r\n");
    // The file is read-only after seeding. Removing a key or section that is absent must not write
    // at all, so no IniWriteError arises.
    fs::permissions(File("settings.ini"), fs::perms::owner_read);
    EXPECT_NO_THROW(ini.DeleteKey(u"a", u"missing"));
    EXPECT_NO_THROW(ini.EraseSection(u"missing"));
}

TEST_F(IniFileWriteTest, AReadOnlyFileRaisesTheWriteErrorAndStaysAsItWas) {
    IniFile ini = Settings("[a]\r\nk=1\r\n");
    fs::permissions(File("settings.ini"), fs::perms::owner_read | fs::perms::group_read);
    try {
        ini.WriteString(u"a", u"k", u"2");
        FAIL() << "no error";
    } catch (const IniWriteError& error) {
        // The message names the full path, and FileName returns that same path.
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + File("settings.ini").string());
        EXPECT_EQ(error.FileName(), File("settings.ini"));
    }
    EXPECT_THROW(ini.EraseSection(u"a"), IniWriteError);
    // Removing an existing section fails the same way, and after both failures the bytes are
    // unchanged.
    EXPECT_EQ(Bytes(), "[a]\r\nk=1\r\n");
}

TEST_F(IniFileWriteTest, AFileInAMissingFolderCannotBeWritten) {
    IniFile ini(File("no such folder/config.ini"));
    EXPECT_THROW(ini.WriteString(u"a", u"k", u"v"), IniWriteError);
    // The failed write does not create the missing folder.
    EXPECT_FALSE(Exists("no such folder"));
}

TEST_F(IniFileWriteTest, AWriteKeepsPermissionsAndLeavesNoTemporaryFile) {
    IniFile ini = Settings("[a]\r\nk=1\r\n");
    fs::permissions(File("settings.ini"), fs::perms::owner_read | fs::perms::owner_write);
    ini.WriteString(u"a", u"k", u"2");
    EXPECT_EQ(fs::status(File("settings.ini")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::string> names;
    // File("") is the program folder itself, and the listing must hold exactly these four names,
    // so any temporary file the write leaves behind would change it.
    for (const auto& entry : fs::directory_iterator(File("")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"NewXJQ.dat", "config.ini", "file", "settings.ini"}));
}

TEST_F(IniFileWriteTest, AWriteThroughASymbolicLinkChangesTheLinkedFile) {
    Write("real.ini", "[a]\r\nk=1\r\n");
    fs::create_symlink(File("real.ini"), File("link.ini"));
    IniFile ini(File("link.ini"));
    // The write must reach the link's target and leave the link itself in place.
    ini.WriteString(u"a", u"k", u"2");
    EXPECT_TRUE(fs::is_symlink(File("link.ini")));
    EXPECT_EQ(Read("real.ini"), "[a]\r\nk=2\r\n");
}

TEST_F(IniFileWriteTest, WritersOnManyThreadsKeepEachOthersChanges) {
    Settings("[shared]\r\n");
    constexpr int kThreads = 8;
    constexpr int kKeysPerThread = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread opens its own IniFile on the same file, so the writers share only the file;
        // all 200 keys surviving means no write dropped another's key.
        threads.emplace_back([this, t] {
            IniFile ini(File("settings.ini"));
            for (int k = 0; k < kKeysPerThread; ++k) {
                const std::string key = "t" + std::to_string(t) + "k" + std::to_string(k);
                // t * 1000 + k is unique per key because k stays below 1000: t = 3, k = 7 gives
                // 3007.
                ini.WriteInteger(u"shared", std::u16string(key.begin(), key.end()), t * 1000 + k);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    IniFile ini(File("settings.ini"));
    EXPECT_EQ(ini.ReadSection(u"shared").size(), static_cast<size_t>(kThreads * kKeysPerThread));
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kKeysPerThread; ++k) {
            const std::string key = "t" + std::to_string(t) + "k" + std::to_string(k);
            EXPECT_EQ(ini.ReadInteger(u"shared", std::u16string(key.begin(), key.end()), -1),
                      t * 1000 + k);
        }
    }
}

TEST_F(IniFileWriteTest, AReaderNeverSeesAHalfWrittenFile) {
    std::string bigValue(20000, 'x');
    IniFile ini = Settings("[a]\r\nk=" + bigValue + "\r\nend=1\r\n");
    std::atomic<bool> done{false};
    std::thread writer([&] {
        IniFile writerIni(File("settings.ini"));
        for (int i = 0; i < 200; ++i)
            writerIni.WriteString(u"a", u"k", std::u16string(20000 + i % 2, u'y'));
        done = true;
    });
    int reads = 0;
    // Reading goes on until the writer is done, and at least once even if the writer finishes
    // first.
    while (!done || reads == 0) {
        EXPECT_EQ(ini.ReadInteger(u"a", u"end", 0), 1);
        ++reads;
    }
    writer.join();
}

}  // namespace
}  // namespace zudu::ini
