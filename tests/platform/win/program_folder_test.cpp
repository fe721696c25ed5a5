/*
 * Checks that ProgramFolder is the running executable's folder unless a TempProgramFolder is in
 * scope, and that ProgramFile joins names onto that folder.
 */
#include "platform/win/program_folder.h"

#include <gtest/gtest.h>

#include "tests/support/temp_program_folder.h"

namespace zudu::win {
namespace {

TEST(ProgramFolderTest, IsTheExecutablesFolderUnlessOverridden) {
    // With the variable cleared, the expected answer is the executable's folder, read through
    // /proc/self/exe.
    unsetenv("ZUDU_PROGRAM_DIR");
    EXPECT_EQ(ProgramFolder(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
    {
        testing::TempProgramFolder folder;
        EXPECT_EQ(ProgramFolder(), folder.Path());
        EXPECT_EQ(ProgramFile("config.ini"), folder.Path() / "config.ini");
        EXPECT_TRUE(std::filesystem::exists(ProgramFile("NewXJQ.dat")));
        EXPECT_TRUE(std::filesystem::is_directory(ProgramFile("file")));
    }
    EXPECT_EQ(ProgramFolder(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace zudu::win
