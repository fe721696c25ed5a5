// The Word back-end's life: opening through OpenDocument, the engine that cannot start,
// protection with the document password, and closing, which saves into the working copy.

#include "documents/word/word_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "documents/open_document.h"
#include "documents/word/document_password.h"
#include "foundation/shared_state.h"
#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "tests/documents/support/word_documents.h"
#include "tests/support/recording_message_box.h"

namespace zudu {
namespace {

using testing::WordDocumentTest;

class WordFileTest : public WordDocumentTest {};

TEST_F(WordFileTest, OpenSetsTheFieldsAndLeavesTheEngineInvisible) {
    TWordFile& file = OpenParagraphs({u"Hello"});
    EXPECT_EQ(file.FKind, u".DOC");
    EXPECT_EQ(file.FFileName, u"doc.docx");
    EXPECT_EQ(file.FFilePath, text::FromUtf8(scratch_.Path().string() + "/"));
    EXPECT_EQ(file.FWindowCaption, u"doc.docx - Microsoft Word");
    EXPECT_FALSE(file.FVersion.empty());
    EXPECT_EQ(file.FOpenFlag, 0);
    ASSERT_NE(file.FDocument, nullptr);
    EXPECT_EQ(&file.FWordApp->ActiveDocument(), file.FDocument);
    EXPECT_FALSE(file.FWordApp->Visible());
    file.Show();
    EXPECT_TRUE(file.FWordApp->Visible());
    EXPECT_EQ(StoryText(), u"Hello\r");
}

TEST_F(WordFileTest, AWordFileThatIsNotAWordDocumentLeavesAnEmptyKind) {
    testing::RecordingMessageBoxes boxes;
    const auto path = scratch_.Write("broken.docx", "PK\x03\x04 not a package");
    OpenDocument(text::FromUtf8(path.string()), 0);
    ASSERT_NE(CurrentDocument, nullptr);
    EXPECT_TRUE(CurrentDocument->FFile->FKind.empty());
    EXPECT_TRUE(boxes.Shown().empty()) << "the failure ends the open silently";
}

// An engine that cannot be started, as on a machine without the document engine.
class EngineThatCannotStart : public TWordFile {
  protected:
    std::unique_ptr<word::Application> CreateWordApplication() override {
        throw std::runtime_error("cannot start");
    }
};

TEST_F(WordFileTest, AnEngineThatCannotStartIsReportedOnceAndNothingOpens) {
    testing::RecordingMessageBoxes boxes;
    const auto path = word::testing::MakeDocx(scratch_.File("a.docx"), "d.add_paragraph('x')");
    EngineThatCannotStart file;
    file.FFilePath = text::FromUtf8(scratch_.Path().string() + "/");
    file.FFileName = u"a.docx";
    EXPECT_ANY_THROW(file.Open());
    EXPECT_TRUE(file.FKind.empty());
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kWordMissingMessage);
    EXPECT_EQ(shown[0].caption, u"zudu");
    // Closing what never opened is harmless.
    file.Close();
}

TEST_F(WordFileTest, ProtectionFollowsThePasswordRules) {
    TWordFile& file = OpenParagraphs({u"Locked text"});
    word::Document& document = file.FWordApp->ActiveDocument();

    EXPECT_TRUE(file.Unprotect(u"anything")) << "an unprotected document needs no password";
    EXPECT_EQ(document.ProtectionType(), word::wdNoProtection);

    file.Protect(u"first");
    EXPECT_EQ(document.ProtectionType(), word::wdAllowOnlyReading);
    EXPECT_ANY_THROW(file.FWordApp->Selection().TypeText(u"x")) << "read-only while protected";

    file.Protect(u"second");  // changes nothing and shows nothing
    EXPECT_FALSE(file.Unprotect(u"second"));
    EXPECT_EQ(document.ProtectionType(), word::wdAllowOnlyReading);
    EXPECT_FALSE(file.Unprotect(u"wrong"));
    EXPECT_EQ(document.ProtectionType(), word::wdAllowOnlyReading);

    EXPECT_TRUE(file.Unprotect(u"first"));
    EXPECT_EQ(document.ProtectionType(), word::wdNoProtection);
}

TEST_F(WordFileTest, TheDocumentPasswordIsASettingWithTheEarlierValueAsDefault) {
    EXPECT_EQ(DocumentPassword(), u"plom4096");
    programFolder_.WriteFile("config.ini", "[Document]\r\nPassword=other secret\r\n");
    EXPECT_EQ(DocumentPassword(), u"other secret");
}

TEST_F(WordFileTest, ADocumentProtectedWithTheDefaultPasswordStaysProtectedInItsFile) {
    TWordFile& file = OpenParagraphs({u"Text"});
    file.Protect(DocumentPassword());
    const auto read = CloseAndRead();
    ASSERT_FALSE(read["protection"].is_null());
    EXPECT_EQ(read["protection"]["edit"], "readOnly");
    EXPECT_EQ(read["protection"]["enforcement"], "1");

    // Reopened, the setting's default unlocks it.
    OpenDocument(text::FromUtf8(file_.string()), 0);
    EXPECT_FALSE(Current().Unprotect(u"plom4095"));
    EXPECT_TRUE(Current().Unprotect(DocumentPassword()));
    EXPECT_EQ(Current().FWordApp->ActiveDocument().ProtectionType(), word::wdNoProtection);
}

TEST_F(WordFileTest, CloseSavesTheChangesIntoTheWorkingCopyAndEndsTheEngine) {
    TWordFile& file = OpenParagraphs({u"First", u"Second"});
    word::Selection& selection = file.FWordApp->Selection();
    selection.HomeKey(word::wdStory);
    selection.TypeText(u"Changed ");
    file.Close();
    EXPECT_EQ(file.FWordApp, nullptr);
    EXPECT_EQ(file.FDocument, nullptr);
    const auto read = word::testing::ReadWithPythonDocx(file_);
    ASSERT_GE(read["paragraphs"].size(), 2u);
    EXPECT_EQ(read["paragraphs"][0]["text"], "Changed First");
    EXPECT_EQ(read["paragraphs"][1]["text"], "Second");
    // A second Close finds nothing to close and says nothing.
    file.Close();
}

TEST_F(WordFileTest, SaveWritesTheFileAndCommandBarsStayAsTheyAre) {
    TWordFile& file = OpenParagraphs({u"Saved"});
    file.DisableCommandBars();
    file.EnableCommandBars();
    file.FWordApp->Selection().EndKey(word::wdStory);
    file.FWordApp->Selection().TypeText(u" now");
    file.Save();
    EXPECT_EQ(word::testing::ReadWithPythonDocx(file_)["paragraphs"][0]["text"], "Saved now");
}

TEST_F(WordFileTest, SaveAsWritesIntoTheGivenFolder) {
    TWordFile& file = OpenParagraphs({u"Copy me"});
    const auto folder = scratch_.Path() / "out";
    std::filesystem::create_directories(folder);
    file.SaveAs(text::FromUtf8(folder.string()), u"copy.docx");
    EXPECT_EQ(word::testing::ReadWithPythonDocx(folder / "copy.docx")["paragraphs"][0]["text"],
              "Copy me");
}

TEST_F(WordFileTest, SaveAsWebViewWritesAPageIntoTheWorkingFolderAndShowsTheWebView) {
    TWordFile& file = OpenParagraphs({u"A <web> page"});
    const std::string original = word::testing::ReadBytes(file_);
    file.SaveAsWebView();
    const auto page = programFolder_.File("file") / "doc.docx.htm";
    const std::string text = word::testing::RunPython(
        "import sys\nfrom html.parser import HTMLParser\n"
        "class P(HTMLParser):\n"
        "    inside = False\n"
        "    def handle_starttag(self, tag, attrs): self.inside = self.inside or tag == 'body'\n"
        "    def handle_data(self, data):\n"
        "        if self.inside and data.strip(): print(data, end='')\n"
        "P().feed(open(sys.argv[1], encoding='utf-8').read())\n",
        {page.string()});
    EXPECT_EQ(text, "A <web> page");
    EXPECT_EQ(file.FWordApp->ActiveWindow().View().Type(), word::wdWebView);
    EXPECT_EQ(word::testing::ReadBytes(file_), original) << "the document file stays as it was";
}

TEST_F(WordFileTest, CollapseSelectionLeavesAnInsertionPointAtTheStart) {
    TWordFile& file = OpenParagraphs({u"Select some words"});
    word::Document& document = file.FWordApp->ActiveDocument();
    document.Range(7, 11).Select();
    file.CollapseSelection();
    EXPECT_EQ(file.FWordApp->Selection().Start(), 7);
    EXPECT_EQ(file.FWordApp->Selection().End(), 7);
}

TEST_F(WordFileTest, OperationsWithoutAnEngineFailAsErrorsNotCrashes) {
    TWordFile file;
    EXPECT_ANY_THROW(file.Save());
    EXPECT_ANY_THROW(file.Show());
    EXPECT_TRUE(file.FKind.empty());
    file.Protect(u"x");
    EXPECT_FALSE(file.Unprotect(u"x"));
    testing::RecordingMessageBoxes boxes;
    file.CollapseSelection();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The window is Chinese, and so is what the document layer tells the user.
    EXPECT_EQ(boxes.Shown()[0].text, u"文档引擎没有运行。");
}

class WordFileNameTest : public WordDocumentTest,
                         public ::testing::WithParamInterface<const char*> {};

// The file opens whatever its name holds, and nothing in the name runs.
TEST_P(WordFileNameTest, OpensThatFile) {
    const auto canary = std::filesystem::current_path() / "canary";
    TWordFile& file = OpenNew("d.add_paragraph('Named')", GetParam());
    EXPECT_EQ(file.FFileName, text::FromUtf8(GetParam()));
    EXPECT_EQ(file.FWindowCaption, text::FromUtf8(GetParam()) + u" - Microsoft Word");
    EXPECT_EQ(StoryText(), u"Named\r");
    EXPECT_FALSE(std::filesystem::exists(canary));
    EXPECT_FALSE(std::filesystem::exists(scratch_.File("canary")));
}

INSTANTIATE_TEST_SUITE_P(FileNames, WordFileNameTest,
                         ::testing::Values("two words.docx", "say \"hi\".docx",
                                           "x; touch canary;.docx", "$(touch canary).docx",
                                           "`touch canary`.docx", "-leading dash.docx",
                                           "报告 2024.DOCX", "snow ☃ née.docx", "data.xls",
                                           "slides.ppt"));

}  // namespace
}  // namespace zudu
