// Moving, typing and formatting through the selection, checked by the engine and, after a save,
// by python-docx.

#include <gtest/gtest.h>

#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "platform/word/word_error.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::MakeDocx;
using testing::ReadWithPythonDocx;
using testing::ScratchFolder;

constexpr char16_t kFirst[] = u"The bank is near the river. The banking hall is closed! ";

class SelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = MakeDocx(folder_.File("sample.docx"), R"PY(
d.add_paragraph("The bank is near the river. The banking hall is closed! ")
p = d.add_paragraph("Second ")
r = p.add_run("bold")
r.bold = True
p.add_run(" end.")
d.add_paragraph("Third paragraph")
)PY");
        document_ = &word_.Documents().Open(file_);
    }

    Selection& selection() { return word_.Selection(); }
    std::size_t Find(std::u16string_view text) { return document_->Range().Text().find(text); }
    void PlaceAt(std::size_t pos) {
        document_->Range(static_cast<long>(pos), static_cast<long>(pos)).Select();
    }
    nlohmann::json SaveAndRead() {
        document_->Save();
        return ReadWithPythonDocx(file_);
    }

    ScratchFolder folder_;
    std::filesystem::path file_;
    Application word_;
    Document* document_ = nullptr;
};

TEST_F(SelectionTest, StoryTextHasAParagraphMarkAfterEachParagraph) {
    EXPECT_EQ(document_->Range().Text(),
              std::u16string(kFirst) + u"\rSecond bold end.\rThird paragraph\r");
    EXPECT_EQ(document_->Range().End(), static_cast<long>(document_->Range().Text().size()));
}

TEST_F(SelectionTest, CharacterMovesFollowWord) {
    struct Case {
        long start, end;
        bool right;
        long count;
        int extend;
        long wantStart, wantEnd;
    } cases[] = {
        {5, 5, true, 3, wdMove, 8, 8},   {5, 9, true, 1, wdMove, 9, 9},  // collapses to the end
        {5, 9, true, 2, wdMove, 10, 10},  // collapse counts as the first step
        {5, 9, false, 1, wdMove, 5, 5},   // collapses to the start
        {5, 5, true, 2, wdExtend, 5, 7}, {5, 5, false, 2, wdExtend, 3, 5},
        {0, 0, false, 4, wdMove, 0, 0},
    };
    for (const Case& c : cases) {
        document_->Range(c.start, c.end).Select();
        if (c.right) {
            selection().MoveRight(wdCharacter, c.count, c.extend);
        } else {
            selection().MoveLeft(wdCharacter, c.count, c.extend);
        }
        EXPECT_EQ(selection().Start(), c.wantStart) << c.start << "-" << c.end;
        EXPECT_EQ(selection().End(), c.wantEnd) << c.start << "-" << c.end;
    }
}

TEST_F(SelectionTest, ExtendingMovesTheActiveEndOnly) {
    PlaceAt(10);
    selection().MoveRight(wdCharacter, 1, wdExtend);
    selection().MoveLeft(wdCharacter, 1, wdExtend);
    EXPECT_EQ(selection().Start(), 10);
    EXPECT_EQ(selection().End(), 10);
    selection().MoveLeft(wdCharacter, 3, wdExtend);
    selection().MoveRight(wdCharacter, 1, wdExtend);
    EXPECT_EQ(selection().Start(), 8);
    EXPECT_EQ(selection().End(), 10);
}

TEST_F(SelectionTest, LinesAreParagraphs) {
    std::size_t second = Find(u"Second");
    PlaceAt(second + 3);
    selection().EndKey(wdLine, wdMove);
    EXPECT_EQ(static_cast<std::size_t>(selection().Start()), Find(u" end.") + 5);
    selection().HomeKey(wdLine, wdMove);
    EXPECT_EQ(static_cast<std::size_t>(selection().Start()), second);
    selection().HomeKey(wdStory, wdMove);
    EXPECT_EQ(selection().Start(), 0);
    selection().EndKey(wdStory, wdMove);
    EXPECT_EQ(selection().Start(), document_->Range().End() - 1);
}

TEST_F(SelectionTest, TheInsertionPointStopsBeforeTheLastParagraphMark) {
    long end = document_->Range().End();
    PlaceAt(static_cast<std::size_t>(end));
    EXPECT_EQ(selection().Start(), end - 1);
    selection().MoveRight(wdCharacter, 1, wdMove);
    EXPECT_EQ(selection().Start(), end - 1);
    selection().MoveRight(wdCharacter, 1, wdExtend);
    EXPECT_EQ(selection().End(), end);
}

TEST_F(SelectionTest, TypingContinuesTheFormattingBeforeIt) {
    PlaceAt(Find(u" end."));
    selection().TypeText(u"X");
    PlaceAt(Find(u"Second"));
    selection().TypeText(u"Y");
    auto read = SaveAndRead();
    auto runs = read["paragraphs"][1]["runs"];
    EXPECT_EQ(read["paragraphs"][1]["text"], "YSecond boldX end.");
    bool found = false;
    for (const auto& run : runs) {
        if (run["text"] == "boldX") {
            found = true;
        }
    }
    EXPECT_TRUE(found) << runs.dump();
}

TEST_F(SelectionTest, WordNoteIsHiddenRedAndShadingLeavesTheWordOnly) {
    std::size_t bank = Find(u"bank");
    document_->Range(static_cast<long>(bank), static_cast<long>(bank + 4)).Select();
    selection().Font().Shading().SetBackgroundPatternColor(0xFF00FF);
    selection().MoveRight(wdCharacter, 1, wdMove);
    selection().TypeText(u"(note)");
    selection().MoveLeft(wdCharacter, 6, wdExtend);
    selection().Font().SetHidden(true);
    selection().Font().SetColor(255);
    selection().Font().Shading().SetBackgroundPatternColor(kAutoColor);
    selection().MoveRight(wdCharacter, 2, wdMove);
    EXPECT_EQ(static_cast<std::size_t>(selection().Start()), bank + 4 + 6 + 1);

    EXPECT_EQ(document_->Range(static_cast<long>(bank), static_cast<long>(bank + 4))
                  .Font()
                  .Shading()
                  .BackgroundPatternColor(),
              0xFF00FF);
    EXPECT_EQ(
        document_->Range(static_cast<long>(bank), static_cast<long>(bank + 10)).Font().Hidden(),
        kUndefined);

    auto runs = SaveAndRead()["paragraphs"][0]["runs"];
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[0]["text"], "The ");
    EXPECT_EQ(runs[0]["fill"], nullptr);
    EXPECT_EQ(runs[1]["text"], "bank");
    EXPECT_EQ(runs[1]["fill"], "FF00FF");
    EXPECT_FALSE(runs[1]["hidden"]);
    EXPECT_EQ(runs[2]["text"], "(note)");
    EXPECT_TRUE(runs[2]["hidden"]);
    EXPECT_EQ(runs[2]["color"], "FF0000");
    EXPECT_EQ(runs[2]["fill"], "auto");
    EXPECT_EQ(runs[3]["text"].get<std::string>().substr(0, 4), " is ");
    EXPECT_FALSE(runs[3]["hidden"]);
}

TEST_F(SelectionTest, HiddenTextIsReadOnlyWhileShownOrWhenAskedFor) {
    const std::size_t bank = Find(u"bank");
    // Positions after the note: it adds six characters in front of them.
    const std::size_t third = Find(u"Third") + 6;
    const long sentenceEnd = static_cast<long>(Find(u"river.") + 6 + 6);
    PlaceAt(bank + 4);
    selection().TypeText(u"(note)");
    selection().MoveLeft(wdCharacter, 6, wdExtend);
    selection().Font().SetHidden(true);
    // A paragraph whose mark is hidden too runs on into the next one as the reader sees it.
    document_->Range(static_cast<long>(third) - 1, static_cast<long>(third) + 6)
        .Font()
        .SetHidden(true);
    const std::u16string withNote = u"The bank(note) is near the river.";
    const std::u16string withoutNote = u"The bank is near the river.";

    Range sentence = document_->Range(0, sentenceEnd);
    sentence.Select();
    EXPECT_EQ(sentence.Text(), withoutNote);
    EXPECT_EQ(selection().Text(), withoutNote);
    EXPECT_EQ(selection().Range().Text(), withoutNote);
    const std::u16string tail = u"Second bold end.paragraph\r";
    const std::u16string shown = document_->Range().Text();
    ASSERT_GE(shown.size(), tail.size());
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
    EXPECT_FALSE(sentence.TextRetrievalMode().IncludeHiddenText());
    sentence.TextRetrievalMode().SetIncludeHiddenText(true);
    EXPECT_EQ(sentence.Text(), withNote);
    // Positions count the hidden characters all the same.
    EXPECT_EQ(sentence.End() - sentence.Start(), static_cast<long>(withNote.size()));

    word_.ActiveWindow().View().SetShowHiddenText(true);
    EXPECT_EQ(document_->Range(0, sentenceEnd).Text(), withNote);
    EXPECT_EQ(selection().Text(), withNote);
    Range asked = document_->Range(0, sentenceEnd);
    asked.TextRetrievalMode().SetIncludeHiddenText(false);
    EXPECT_EQ(asked.Text(), withoutNote);
    EXPECT_EQ(document_->Range().Text(), std::u16string(kFirst).insert(8, u"(note)") +
                                             u"\rSecond bold end.\rThird paragraph\r");
}

TEST_F(SelectionTest, FormattingAnInsertionPointFormatsWhatIsTypedThere) {
    PlaceAt(Find(u"Third"));
    selection().Font().SetNameAscii(u"Times New Roman");
    selection().Font().SetNameOther(u"Times New Roman");
    EXPECT_EQ(selection().Font().NameAscii(), u"Times New Roman");
    selection().TypeText(u"{0>");
    selection().MoveLeft(wdCharacter, 3, wdExtend);
    selection().Font().SetColor(kAutoColor);
    selection().MoveRight(wdCharacter, 1, wdMove);
    selection().TypeText(u"more");
    auto runs = SaveAndRead()["paragraphs"][2]["runs"];
    EXPECT_EQ(runs[0]["text"], "{0>more");
    EXPECT_EQ(runs[0]["ascii"], "Times New Roman");
    EXPECT_EQ(runs[0]["color"], "auto");
    EXPECT_EQ(runs[1]["text"], "Third paragraph");
    EXPECT_EQ(runs[1]["ascii"], nullptr);
}

TEST_F(SelectionTest, ClearFormattingOnAnInsertionPointTypesPlainText) {
    std::size_t bold = Find(u"bold");
    PlaceAt(bold + 4);
    selection().Font().SetColor(255);
    selection().ClearFormatting();
    selection().TypeText(u"<0}");
    auto runs = SaveAndRead()["paragraphs"][1]["runs"];
    for (const auto& run : runs) {
        if (run["text"] == "<0}") {
            EXPECT_EQ(run["color"], nullptr);
            return;
        }
    }
    ADD_FAILURE() << runs.dump();
}

TEST_F(SelectionTest, ParagraphNoteGoesIntoANewParagraphAfterTheLine) {
    std::size_t river = Find(u"river");
    document_->Range(static_cast<long>(river), static_cast<long>(river + 5)).Select();
    selection().EndKey(wdLine, wdMove);
    selection().Range().InsertParagraph();
    selection().MoveRight(wdCharacter, 1, wdMove);
    EXPECT_EQ(selection().Paragraphs().Item(1).Text(), u"\r");
    selection().TypeText(u"翻译");
    selection().MoveLeft(wdCharacter, 2, wdExtend);
    selection().Font().SetColor(255);
    auto read = SaveAndRead();
    ASSERT_EQ(read["paragraphs"].size(), 4u);
    EXPECT_EQ(read["paragraphs"][0]["text"], text::ToUtf8(kFirst));
    EXPECT_EQ(read["paragraphs"][1]["text"], "翻译");
    EXPECT_EQ(read["paragraphs"][1]["runs"][0]["color"], "FF0000");
    EXPECT_EQ(read["paragraphs"][2]["text"], "Second bold end.");
}

TEST_F(SelectionTest, BackspaceInAnEmptiedParagraphRemovesIt) {
    std::size_t third = Find(u"Third");
    document_->Range(static_cast<long>(third), static_cast<long>(third + 15)).Delete();
    PlaceAt(third);
    selection().TypeBackspace();
    EXPECT_EQ(document_->Range().Text(), std::u16string(kFirst) + u"\rSecond bold end.\r");
    EXPECT_EQ(SaveAndRead()["paragraphs"].size(), 2u);
}

TEST_F(SelectionTest, DeletingAcrossAParagraphMarkJoinsTheParagraphs) {
    std::size_t mark = Find(u"\rSecond");
    document_->Range(static_cast<long>(mark - 2), static_cast<long>(mark + 3)).Select();
    selection().Delete();
    auto read = SaveAndRead();
    ASSERT_EQ(read["paragraphs"].size(), 2u);
    EXPECT_EQ(read["paragraphs"][0]["text"],
              "The bank is near the river. The banking hall is closedcond bold end.");
}

TEST_F(SelectionTest, DeletingOverSeveralParagraphsKeepsTheRunsAroundAndNoEmptyOnes) {
    document_->Range(static_cast<long>(Find(u"river")), static_cast<long>(Find(u"paragraph")))
        .Delete();
    EXPECT_EQ(document_->Range().Text(), u"The bank is near the paragraph\r");
    auto paragraphs = SaveAndRead()["paragraphs"];
    ASSERT_EQ(paragraphs.size(), 1u);
    ASSERT_EQ(paragraphs[0]["runs"].size(), 2u);
    EXPECT_EQ(paragraphs[0]["runs"][0]["text"], "The bank is near the ");
    EXPECT_EQ(paragraphs[0]["runs"][1]["text"], "paragraph");
}

TEST_F(SelectionTest, TypingOverASelectionTakesTheFormatOfItsFirstCharacter) {
    std::size_t bold = Find(u"bold");
    document_->Range(static_cast<long>(bold), static_cast<long>(bold + 9)).Select();
    selection().TypeText(u"NEW");
    EXPECT_EQ(selection().Start(), static_cast<long>(bold + 3));
    auto runs = SaveAndRead()["paragraphs"][1]["runs"];
    EXPECT_EQ(runs[1]["text"], "NEW");
}

TEST_F(SelectionTest, SentenceOfTheSelectionStartIncludesItsTrailingBlank) {
    PlaceAt(Find(u"banking"));
    Range sentence = selection().Sentences().Item(1);
    // The blank runs up to the paragraph mark, which then belongs to the sentence too.
    EXPECT_EQ(sentence.Text(), u"The banking hall is closed! \r");
    Range both = document_->Range(3, static_cast<long>(Find(u"banking")));
    EXPECT_EQ(both.Sentences().Count(), 2);
    EXPECT_EQ(both.Sentences().Item(1).Text(), u"The bank is near the river. ");
}

TEST_F(SelectionTest, ADocumentRangeMovesTheSelectionOnlyWhenSelected) {
    PlaceAt(4);
    Range range = document_->Range(10, 20);
    EXPECT_EQ(range.Text(), std::u16string(kFirst).substr(10, 10));
    EXPECT_EQ(selection().Start(), 4);
    range.Select();
    EXPECT_EQ(selection().Start(), 10);
    EXPECT_EQ(selection().End(), 20);
    EXPECT_EQ(selection().Text(), range.Text());
}

TEST(SelectionTables, CellEndsAreSteppedOverWholeAndTypingStaysInTheCell) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("table.docx"), R"PY(
d.add_paragraph("Before")
t = d.add_table(rows=1, cols=2)
t.cell(0, 0).text = "A1"
t.cell(0, 1).text = "B1"
d.add_paragraph("After")
)PY");
    Application word;
    Document& document = word.Documents().Open(file);
    std::u16string text = document.Range().Text();
    EXPECT_EQ(text, u"Before\rA1\r\aB1\r\a\r\aAfter\r");
    std::size_t cellEnd = text.find(u"\r\a");
    document.Range(static_cast<long>(cellEnd), static_cast<long>(cellEnd)).Select();
    word.Selection().MoveRight(wdCharacter, 1, wdExtend);
    EXPECT_EQ(word.Selection().Text(), u"\r\a");
    word.Selection().MoveRight(wdCharacter, 1, wdMove);
    EXPECT_EQ(word.Selection().Start(), static_cast<long>(cellEnd + 2));
    document.Range(static_cast<long>(cellEnd), static_cast<long>(cellEnd)).Select();
    word.Selection().TypeText(u" segment");
    document.Save();
    auto read = ReadWithPythonDocx(file);
    EXPECT_EQ(read["tables"][0][0][0], "A1 segment");
    EXPECT_EQ(read["tables"][0][0][1], "B1");
}

TEST(SelectionProtection, ReadOnlyProtectionRefusesEveryChange) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("locked.docx"), R"PY(
d.add_paragraph("Nothing may change here.")
)PY");
    Application word;
    Document& document = word.Documents().Open(file);
    EXPECT_EQ(document.ProtectionType(), wdNoProtection);
    document.Protect(wdAllowOnlyReading, false, u"plom4096", false, false);
    EXPECT_EQ(document.ProtectionType(), wdAllowOnlyReading);
    Selection& selection = word.Selection();
    selection.HomeKey(wdStory);
    selection.MoveRight(wdCharacter, 7, wdExtend);
    EXPECT_EQ(selection.Text(), u"Nothing");
    try {
        selection.TypeText(u"x");
        ADD_FAILURE() << "typed into a protected document";
    } catch (const WordError& error) {
        EXPECT_STREQ(error.what(), "文档处于保护状态，不允许此项更改。");
    }
    EXPECT_THROW(selection.Font().SetHidden(true), WordError);
    EXPECT_THROW(selection.Delete(), WordError);
    EXPECT_THROW(selection.TypeBackspace(), WordError);
    EXPECT_THROW(document.Range().InsertParagraph(), WordError);
    EXPECT_THROW(document.Range().ListFormat().ConvertNumbersToText(), WordError);
    EXPECT_EQ(document.Range().Text(), u"Nothing may change here.\r");

    EXPECT_THROW(document.Protect(wdAllowOnlyReading, false, u"other", false, false), WordError);
    EXPECT_THROW(document.Unprotect(u"other"), WordError);
    EXPECT_EQ(document.ProtectionType(), wdAllowOnlyReading);
    document.Unprotect(u"plom4096");
    EXPECT_EQ(document.ProtectionType(), wdNoProtection);
    selection.TypeText(u"Everything");
    EXPECT_EQ(document.Range().Text(), u"Everything may change here.\r");
}

TEST(SelectionProtection, ProtectionIsSavedAsAHashAndReadBack) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("locked.docx"), R"PY(
d.add_paragraph("Locked text.")
)PY");
    {
        Application word;
        Document& document = word.Documents().Open(file);
        document.Protect(wdAllowOnlyReading, false, u"plom4096", false, false);
        document.Close(true);
    }
    auto read = ReadWithPythonDocx(file);
    ASSERT_TRUE(read["protection"].is_object());
    EXPECT_EQ(read["protection"]["edit"], "readOnly");
    EXPECT_EQ(read["protection"]["enforcement"], "1");
    EXPECT_EQ(read["protection"]["algorithmName"], "SHA-512");
    EXPECT_EQ(testing::ReadBytes(file).find("plom4096"), std::string::npos);
    for (const auto& [name, bytes] : testing::PackageParts(file)) {
        EXPECT_EQ(bytes.find("plom4096"), std::string::npos) << name;
    }

    Application word;
    Document& document = word.Documents().Open(file);
    EXPECT_EQ(document.ProtectionType(), wdAllowOnlyReading);
    EXPECT_THROW(document.Unprotect(u"wrong"), WordError);
    document.Unprotect(u"plom4096");
    document.Close(true);
    EXPECT_TRUE(ReadWithPythonDocx(file)["protection"].is_null());
}

TEST(SelectionDocument, ClosingSavesChangesAndLeavesUnchangedFilesAlone) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("close.docx"), R"PY(
d.add_paragraph("Text")
)PY");
    auto before = testing::PackageParts(file);
    auto time = std::filesystem::last_write_time(file);
    {
        Application word;
        word.Documents().Open(file).Close(true);
    }
    EXPECT_EQ(std::filesystem::last_write_time(file), time);
    {
        Application word;
        word.Documents().Open(file);
        word.Selection().TypeText(u"More ");
        word.ActiveDocument().Close(true);
        EXPECT_EQ(word.Documents().Count(), 0);
        EXPECT_THROW(word.ActiveDocument(), WordError);
    }
    EXPECT_EQ(ReadWithPythonDocx(file)["paragraphs"][0]["text"], "More Text");
}

}  // namespace
}  // namespace zudu::word
