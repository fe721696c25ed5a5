// The application object: opening by relative name, windows and their captions, the view
// settings, quitting.

#include "platform/word/application.h"

#include <gtest/gtest.h>

#include "platform/word/word_error.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::MakeDocx;
using testing::ReadWithPythonDocx;
using testing::ScratchFolder;

TEST(ApplicationSurface, OpenedDocumentBecomesActiveAndNamesItsWindow) {
    ScratchFolder folder;
    MakeDocx(folder.File("first.docx"), "d.add_paragraph('one')");
    MakeDocx(folder.File("second.docx"), "d.add_paragraph('two')");
    Application word;
    EXPECT_FALSE(word.Version().empty());
    EXPECT_FALSE(word.Visible());
    EXPECT_THROW(word.ActiveDocument(), WordError);
    EXPECT_THROW(word.ChangeFileOpenDirectory(folder.File("missing")), WordError);
    word.ChangeFileOpenDirectory(folder.Path());
    Document& first = word.Documents().Open("first.docx");
    EXPECT_EQ(&word.ActiveDocument(), &first);
    EXPECT_EQ(word.ActiveWindow().Caption(), u"first.docx");
    Document& second = word.Documents().Open("second.docx");
    EXPECT_EQ(&word.ActiveDocument(), &second);
    EXPECT_EQ(word.Documents().Count(), 2);
    EXPECT_EQ(word.Windows().Item(1).Caption(), u"first.docx");
    EXPECT_EQ(&word.Documents().Open(folder.File("first.docx")), &first);
    EXPECT_EQ(word.Documents().Count(), 2);
    EXPECT_THROW(word.Documents().Item(3), WordError);

    word.ActiveWindow().View().SetShowHiddenText(true);
    word.ActiveWindow().View().SetType(wdWebView);
    EXPECT_TRUE(word.ActiveWindow().View().ShowHiddenText());
    EXPECT_EQ(word.ActiveWindow().View().Type(), wdWebView);
    word.SetVisible(true);
    EXPECT_TRUE(word.Visible());
}

TEST(ApplicationSurface, QuitClosesEveryDocumentSavingOnlyWhenAsked) {
    ScratchFolder folder;
    std::filesystem::path kept = MakeDocx(folder.File("kept.docx"), "d.add_paragraph('text')");
    std::filesystem::path saved = MakeDocx(folder.File("saved.docx"), "d.add_paragraph('text')");
    {
        Application word;
        word.Documents().Open(kept);
        word.Selection().TypeText(u"lost ");
        word.Quit(false);
        EXPECT_EQ(word.Documents().Count(), 0);
        EXPECT_FALSE(word.Visible());
    }
    EXPECT_EQ(ReadWithPythonDocx(kept)["paragraphs"][0]["text"], "text");
    {
        Application word;
        Document& document = word.Documents().Open(saved);
        word.Selection().TypeText(u"kept ");
        word.Quit(true);
        EXPECT_TRUE(document.Closed());
        EXPECT_THROW(document.Range(), WordError);
    }
    EXPECT_EQ(ReadWithPythonDocx(saved)["paragraphs"][0]["text"], "kept text");
}

TEST(ApplicationSurface, SaveAsWritesTheNewFileAndLeavesTheOldOne) {
    ScratchFolder folder;
    std::filesystem::path original = MakeDocx(folder.File("original.docx"), "d.add_paragraph('x')");
    std::string before = testing::ReadBytes(original);
    Application word;
    Document& document = word.Documents().Open(original);
    word.Selection().TypeText(u"new ");
    word.ChangeFileOpenDirectory(folder.Path());
    document.SaveAs("copy.docx", wdFormatDocument);
    EXPECT_EQ(document.Name(), u"copy.docx");
    EXPECT_TRUE(document.Saved());
    EXPECT_EQ(testing::ReadBytes(original), before);
    EXPECT_EQ(ReadWithPythonDocx(folder.File("copy.docx"))["paragraphs"][0]["text"], "new x");
    // A format the engine cannot write (PDF) fails and leaves the document where it was.
    EXPECT_THROW(document.SaveAs("page.pdf", 17), WordError);
    EXPECT_EQ(document.Name(), u"copy.docx");
}

}  // namespace
}  // namespace zudu::word
