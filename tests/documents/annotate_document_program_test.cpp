// The annotation program: operations from its command line on a document of the user's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/data_module.h"
#include "foundation/lab_table.h"
#include "tests/documents/support/run_program.h"
#include "tests/platform/word/support/word_fixtures.h"
#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

using testing::AnnotateDocumentProgram;
using testing::RunProgram;

class AnnotateDocumentProgramTest : public ::testing::Test {
  protected:
    std::filesystem::path MakeDocument(const std::string& body) {
        return word::testing::MakeDocx(scratch_.File("mine.docx"), body);
    }

    testing::TempProgramFolder programFolder_;
    word::testing::ScratchFolder scratch_;
};

TEST_F(AnnotateDocumentProgramTest, AppliesTheOperationsInOrderPrintsTheTextAndSaves) {
    const auto document =
        MakeDocument("d.add_paragraph('A bank account.')\nd.add_paragraph('Other')");
    const auto run =
        RunProgram(AnnotateDocumentProgram(),
                   {document.string(), "--mark-word", "bank", "银行", "--mark-paragraph", "Other",
                    "其他", "--unmark-word", "bank", "银行", "--mark-word", "account", "账户"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "A bank  account(账户).\nOther\n其他\n");
    const auto read = word::testing::ReadWithPythonDocx(document);
    ASSERT_EQ(read["paragraphs"].size(), 3u);
    EXPECT_EQ(read["paragraphs"][0]["text"], "A bank  account(账户).");
    EXPECT_EQ(read["paragraphs"][2]["text"], "其他");
}

TEST_F(AnnotateDocumentProgramTest, RemovesParagraphMarksWithTheGivenLabTable) {
    const auto document = MakeDocument("d.add_paragraph('Source: one.')\nd.add_paragraph('x')");
    // A table of the user's own: a copy of the program folder's, filled as the program fills it.
    const auto labTable = scratch_.File("labs.dat");
    {
        TDataModule1 module;
        DataModule1 = &module;
        InsertLabEntry(u"Source: one.", u"", u"来源: 一");
        DataModule1 = nullptr;
    }
    std::filesystem::copy_file(programFolder_.File("NewXJQ.dat"), labTable);

    const auto run = RunProgram(AnnotateDocumentProgram(),
                                {document.string(), "--mark-paragraph", "Source: one.", "来源: 一",
                                 "--labtable", labTable.string(), "--remove-paragraph-marks"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "Source: one.\nx\n");

    // The row is gone from the given table; the program folder's was not used.
    TDataModule1 module;
    DataModule1 = &module;
    EXPECT_EQ(FindLabEntry(u"Source: one.", false), 1) << "the program folder's table is untouched";
    DataModule1 = nullptr;
    const auto again = RunProgram(AnnotateDocumentProgram(),
                                  {document.string(), "--labtable", labTable.string(),
                                   "--mark-paragraph", "x", "y", "--remove-paragraph-marks"});
    EXPECT_EQ(again.output, "Source: one.\nx\ny\n") << "no row is left to remove";
}

TEST_F(AnnotateDocumentProgramTest, ReportsAWrongCommandLineAndADocumentThatDoesNotOpen) {
    EXPECT_EQ(RunProgram(AnnotateDocumentProgram(), {}).exitStatus, 2);
    EXPECT_EQ(RunProgram(AnnotateDocumentProgram(), {"x.docx", "--mark-word", "only"}).exitStatus,
              2);
    EXPECT_EQ(
        RunProgram(AnnotateDocumentProgram(), {scratch_.File("none.docx").string()}).exitStatus, 1);
    EXPECT_EQ(RunProgram(AnnotateDocumentProgram(), {scratch_.File("a.rtf").string()}).exitStatus,
              1);
}

TEST_F(AnnotateDocumentProgramTest, ADocumentThatDoesNotOpenIsReportedWithTheEnginesReason) {
    const auto encrypted = scratch_.CopyFixture("poi-protected_agile.docx");
    const auto run = RunProgram(AnnotateDocumentProgram(), {encrypted.string()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find("did not open as a Word document: 文件"
                              "“poi-protected_agile.docx”受密码保护"),
              std::string::npos)
        << run.errors;
}

}  // namespace
}  // namespace zudu
