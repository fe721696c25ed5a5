/*
 * Checks ResolveFileNameCase, which turns a path into the spelling of an existing file whose name
 * matches with ASCII letter case ignored. The test folder already holds NewXJQ.dat. An exact match
 * is kept, the smallest name in byte order wins among several case variants, and a path with no
 * match comes back as given.
 */
#include "platform/data/file_name_case.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_program_folder.h"

namespace zudu::data {
namespace {

class FileNameCase : public ::testing::Test {
  protected:
    // Creates a one-byte file, so that a second spelling of the name exists beside NewXJQ.dat.
    void Touch(const char* name) { std::ofstream(folder_.File(name)) << "x"; }
    testing::TempProgramFolder folder_;
};

TEST_F(FileNameCase, ExistingNameIsKept) {
    EXPECT_EQ(ResolveFileNameCase(folder_.File("NewXJQ.dat")), folder_.File("NewXJQ.dat"));
}

TEST_F(FileNameCase, OtherSpellingFindsTheFile) {
    EXPECT_EQ(ResolveFileNameCase(folder_.File("newxjq.dat")), folder_.File("NewXJQ.dat"));
    EXPECT_EQ(ResolveFileNameCase(folder_.File("NEWXJQ.DAT")), folder_.File("NewXJQ.dat"));
}

TEST_F(FileNameCase, ExactSpellingWinsOverOthers) {
    Touch("newxjq.dat");
    EXPECT_EQ(ResolveFileNameCase(folder_.File("newxjq.dat")), folder_.File("newxjq.dat"));
}

TEST_F(FileNameCase, SeveralOtherSpellingsGiveTheSmallestName) {
    Touch("newXJQ.dat");
    // 'N' (0x4E) sorts before 'n' (0x6E), so NewXJQ.dat wins over newXJQ.dat.
    EXPECT_EQ(ResolveFileNameCase(folder_.File("NEWxjq.DAT")), folder_.File("NewXJQ.dat"));
}

TEST_F(FileNameCase, MissingFileAndMissingFolderStayAsGiven) {
    EXPECT_EQ(ResolveFileNameCase(folder_.File("other.dat")), folder_.File("other.dat"));
    EXPECT_EQ(ResolveFileNameCase(folder_.File("none/newxjq.dat")),
              folder_.File("none/newxjq.dat"));
}

TEST_F(FileNameCase, OnlyAsciiLettersFoldTheirCase) {
    Touch("\xC3\xA9t\xC3\xA9.dat");  // "été" in UTF-8
    // The accented letters differ in their bytes, so no file matches and the path stays as given.
    EXPECT_EQ(ResolveFileNameCase(folder_.File("\xC3\x89T\xC3\x89.dat")),
              folder_.File("\xC3\x89T\xC3\x89.dat"));
}

}  // namespace
}  // namespace zudu::data
