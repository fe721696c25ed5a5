/*
 * Checks RecordToolInfo and ToolRecordFile: a tool's title and path go under its own section of
 * Tools.ini, a title differing only in letter case is left alone while a new path replaces the
 * old, nothing is written when the folder cannot be made, and the file sits under XDG_CONFIG_HOME
 * or else HOME/.config.
 */
#include "ui/login/register_tool_info.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ini/ini_file.h"
#include "tests/support/temp_program_folder.h"

namespace zudu::ui {
namespace {

TEST(RegisterToolInfo, WritesTitleAndPathWhereTheyDifferBeyondLetterCase) {
    testing::TempProgramFolder folder;
    const auto record = folder.File("config/qelvor/Tools.ini");
    RecordToolInfo({u"zudu", u"zudu", u"/opt/zudu/zudu"}, record);
    ini::IniFile tools(record);
    EXPECT_EQ(tools.ReadString(u"zudu", u"title", u""), u"zudu");
    EXPECT_EQ(tools.ReadString(u"zudu", u"path", u""), u"/opt/zudu/zudu");

    // Same but for letter case: left as it is; a new path replaces the old.
    RecordToolInfo({u"zudu", u"ZUDU", u"/usr/local/zudu"}, record);
    EXPECT_EQ(tools.ReadString(u"zudu", u"title", u""), u"zudu");
    EXPECT_EQ(tools.ReadString(u"zudu", u"path", u""), u"/usr/local/zudu");
}

TEST(RegisterToolInfo, NothingIsWrittenWhereTheRecordCannotBeMade) {
    testing::TempProgramFolder folder;
    // A plain file named blocker stands where a folder must be created, so the record's folder
    // cannot be made.
    folder.WriteFile("blocker", "a file where the folder should be");
    const auto record = folder.File("blocker/qelvor/Tools.ini");
    RecordToolInfo({u"zudu", u"zudu", u"/opt/zudu/zudu"}, record);
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST(RegisterToolInfo, TheRecordLivesInTheUsersSettingsFolder) {
    // HOME is kept so it can be set back after the test changes it.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-example", 1);
    EXPECT_EQ(ToolRecordFile(), std::filesystem::path("/tmp/xdg-example/qelvor/Tools.ini"));
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/reader", 1);
    EXPECT_EQ(ToolRecordFile(), std::filesystem::path("/home/reader/.config/qelvor/Tools.ini"));
    setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace zudu::ui
