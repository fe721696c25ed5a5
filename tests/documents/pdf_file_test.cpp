// The PDF back-end with the real viewer program under an X server (the tests skip without one):
// the viewer opens the file, its window is found by its caption, another "Foxit Reader" window is
// closed, Close closes the document window; without a viewer Open ends within its bound.

#include "documents/pdf/pdf_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "documents/open_document.h"
#include "foundation/shared_state.h"
#include "platform/text/utf8.h"
#include "platform/win/pdf_viewer_name.h"
#include "platform/win/windows.h"
#include "tests/documents/support/current_document_scope.h"
#include "tests/platform/win/support/test_x_window.h"
#include "tests/platform/word/support/word_fixtures.h"
#include "tests/support/temp_program_folder.h"
#include "tests/viewer/support/tiny_pdf.h"

namespace zudu {
namespace {

namespace fs = std::filesystem;

class PdfFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    }

    // The built viewer, in the test's own program folder.
    void InstallViewer() {
        fs::create_symlink(testing::BuiltProgramFolder() / win::kPdfViewerProgramName,
                           programFolder_.File(win::kPdfViewerProgramName));
    }

    // A PDF whose name is unique among the test programs sharing the X server.
    fs::path MakePdf(const std::string& name) {
        const fs::path path = scratch_.File(std::to_string(getpid()) + " " + name);
        std::ofstream(path, std::ios::binary) << testing::TinyPdf({"Hello"});
        return path;
    }

    TFile& Open(const fs::path& path) {
        OpenDocument(text::FromUtf8(path.string()), 0);
        EXPECT_NE(CurrentDocument, nullptr);
        return *CurrentDocument->FFile;
    }

    testing::TempProgramFolder programFolder_;
    word::testing::ScratchFolder scratch_;
    testing::CurrentDocumentScope current_;
};

TEST(PdfViewerCaptionTest, NamesTheFileTwice) {
    EXPECT_EQ(PdfViewerCaption(u"a.pdf"), u"a.pdf - Foxit Reader 1.3 - [a.pdf]");
    EXPECT_EQ(PdfViewerCaption(u"年报.pdf"), u"年报.pdf - Foxit Reader 1.3 - [年报.pdf]");
}

TEST_F(PdfFileTest, OpensTheFileFindsItsWindowAndClosesIt) {
    InstallViewer();
    const fs::path pdf = MakePdf("a.pdf");
    TFile& file = Open(pdf);
    const std::u16string name = text::FromUtf8(pdf.filename().string());
    EXPECT_EQ(file.FKind, u".PDF");
    EXPECT_EQ(file.FFileName, name);
    EXPECT_EQ(file.FWindowCaption, name + u" - Foxit Reader 1.3 - [" + name + u"]");
    ASSERT_NE(file.FViewerWnd, 0u);
    EXPECT_EQ(win::WindowCaption(file.FViewerWnd), text::ToUtf8(file.FWindowCaption));
    EXPECT_EQ(file.FWordApp, nullptr);

    // Nothing else of a document reaches the viewer.
    file.Show();
    file.Protect(u"pw");
    file.MarkWord(u"Hello", u"n");
    file.Save();
    EXPECT_TRUE(win::WindowExists(file.FViewerWnd));

    file.Close();
    EXPECT_FALSE(win::WindowExists(file.FViewerWnd));
}

TEST_F(PdfFileTest, AnotherFoxitReaderWindowIsClosedAtOpen) {
    InstallViewer();
    testing::TestXWindow other("Foxit Reader");
    ASSERT_TRUE(other.Ok());
    TFile& file = Open(MakePdf("b.pdf"));
    ASSERT_NE(file.FViewerWnd, 0u);
    EXPECT_TRUE(other.Closed());
    EXPECT_TRUE(win::WindowExists(file.FViewerWnd));
    file.Close();
}

TEST_F(PdfFileTest, WithoutAViewerOpenEndsWithinItsBoundAndCloseHasNothingToClose) {
    TFile& file = Open(MakePdf("c.pdf"));
    EXPECT_EQ(file.FViewerWnd, 0u);
    EXPECT_EQ(file.FKind, u".PDF");
    file.Close();
}

TEST_F(PdfFileTest, TheViewerGetsTheQuotedPathAsItsOneArgument) {
    // A viewer that writes down its arguments, one per line, and ends without a window.
    const fs::path record = scratch_.File("arguments");
    const fs::path viewer = programFolder_.File(win::kPdfViewerProgramName);
    std::ofstream(viewer) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string()
                          << "'\n";
    fs::permissions(viewer, fs::perms::owner_all);
    const fs::path pdf = MakePdf("e f.pdf");
    TFile& file = Open(pdf);
    EXPECT_EQ(file.FViewerWnd, 0u) << "no window came";
    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, "\"" + pdf.string() + "\"");
    file.Close();
}

class PdfFileNameTest : public PdfFileTest, public ::testing::WithParamInterface<const char*> {};

// The file opens whatever its name holds, and nothing in the name runs.
TEST_P(PdfFileNameTest, OpensThatFileAndRunsNothingElse) {
    InstallViewer();
    // A command in the name would run in the viewer's working folder, the test's own.
    const fs::path canary = fs::current_path() / "canary";
    std::string name = GetParam();
    if (const auto at = name.find("CANARY"); at != std::string::npos)
        name.replace(at, 6, "canary");
    // The leading dash must lead the whole file name.
    const fs::path pdf = name.front() == '-' ? scratch_.File(name) : MakePdf(name);
    if (name.front() == '-')
        std::ofstream(pdf, std::ios::binary) << testing::TinyPdf({"Dash"});
    TFile& file = Open(pdf);
    ASSERT_NE(file.FViewerWnd, 0u) << "no window for " << pdf;
    EXPECT_EQ(win::WindowCaption(file.FViewerWnd), text::ToUtf8(file.FWindowCaption));
    file.Close();
    EXPECT_FALSE(fs::exists(canary));
}

INSTANTIATE_TEST_SUITE_P(FileNames, PdfFileNameTest,
                         ::testing::Values("two words.pdf", "say \"hi\".pdf",
                                           "x; touch CANARY;.pdf", "$(touch CANARY).pdf",
                                           "`touch CANARY`.pdf", "-leading dash.pdf",
                                           "年报 2024.pdf",
                                           // Beyond what code page 936 holds.
                                           "snow ☃ née.pdf"));

}  // namespace
}  // namespace zudu
