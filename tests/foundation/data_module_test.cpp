#include "foundation/data_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/lab_table.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

std::string FolderWithSlash(const std::filesystem::path& folder) {
    return folder.string() + "/";
}

TEST(OpenSqliteDb, SetsTheConnectionUpInTheProgramFolder) {
    testing::TempProgramFolder folder;
    data::TASQLite3DB db;
    OpenSqliteDb(db, "newxjq.dat", "ANSI");
    EXPECT_TRUE(db.Connected());
    EXPECT_EQ(db.CharacterEncoding(), "ANSI");
    EXPECT_EQ(db.DefaultDir(), FolderWithSlash(folder.Path()));
    EXPECT_EQ(db.Database(), "newxjq.dat");
    EXPECT_EQ(db.DefaultExt(), ".dat");
    EXPECT_EQ(db.DriverDLL(), FolderWithSlash(folder.Path()) + "sqlite3.dll");
    EXPECT_EQ(db.Execute("select count(*) from LabTable").rows.at(0).at(0).bytes, "0");
}

TEST(OpenSqliteDb, AnyFolderInTheNameIsDropped) {
    testing::TempProgramFolder folder;
    for (const char* name : {"C:\\Program Files\\zudu\\newxjq.dat", "/elsewhere/newxjq.dat",
                             "D:newxjq.dat", "sub/dir\\newxjq.dat"}) {
        data::TASQLite3DB db;
        OpenSqliteDb(db, name, "ANSI");
        EXPECT_EQ(db.Database(), "newxjq.dat") << name;
        EXPECT_EQ(db.DefaultDir(), FolderWithSlash(folder.Path())) << name;
    }
    EXPECT_FALSE(std::filesystem::exists("/elsewhere/newxjq.dat"));
}

TEST(OpenSqliteDb, FailureLeavesTheConnectionClosed) {
    testing::TempProgramFolder folder;
    setenv("ZUDU_PROGRAM_DIR", (folder.Path() / "missing").c_str(), 1);
    data::TASQLite3DB db;
    EXPECT_THROW(OpenSqliteDb(db, "newxjq.dat", "ANSI"), std::exception);
    EXPECT_FALSE(db.Connected());
}

TEST(TDataModule1, CreationOpensTheMainConnection) {
    testing::TempProgramFolder folder;
    testing::RecordingMessageBoxes boxes;
    TDataModule1 module;
    EXPECT_TRUE(module.dbMain.Connected());
    EXPECT_EQ(module.qLab.Connection(), &module.dbMain);
    EXPECT_EQ(module.qLin.Connection(), &module.dbMain);
    EXPECT_EQ(module.qrTrans.Connection(), &module.dbMain);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(TDataModule1, FailedOpenIsReportedAndALaterStatementConnectsAgain) {
    testing::TempProgramFolder folder;
    const auto later = folder.Path() / "later";
    setenv("ZUDU_PROGRAM_DIR", later.c_str(), 1);
    testing::RecordingMessageBoxes boxes;
    TDataModule1 module;

    EXPECT_FALSE(module.dbMain.Connected());
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, u"zudu");
    EXPECT_EQ(shown[0].text, u"unable to open database file");
    EXPECT_EQ(shown[0].flags & win::kMessageBoxButtonMask, win::MB_OK);

    std::filesystem::create_directory(later);
    std::filesystem::copy_file(folder.File("NewXJQ.dat"), later / "NewXJQ.dat");
    DataModule1 = &module;
    InsertLabEntry(u"word", u"meaning", u"");
    EXPECT_TRUE(module.dbMain.Connected());
    EXPECT_NE(FindLabEntry(u"word", true), -1);
    DataModule1 = nullptr;
}

TEST(TDataModule1, EveryModuleHasAConnectionOfItsOwn) {
    testing::TempProgramFolder folder;
    TDataModule1 first;
    TDataModule1 second;
    first.qLab.SetSQL("insert into LabTable (src,tar_ci,Tar_ex) values('a','b','')");
    first.qLab.ExecSQL();
    second.qLab.SetSQL("select * from LabTable");
    second.qLab.Open();
    EXPECT_EQ(second.qLab.RecordCount(), 1u);
    first.dbMain.SetConnected(false);
    EXPECT_TRUE(second.dbMain.Connected());
}

}  // namespace
}  // namespace zudu
