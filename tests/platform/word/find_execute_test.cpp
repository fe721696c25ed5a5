// Find and replace through the selection: where a search starts and stops, what it selects, and
// what replace-all changes.

#include <gtest/gtest.h>

#include "platform/word/application.h"
#include "platform/word/word_error.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::MakeDocx;
using testing::ReadWithPythonDocx;
using testing::ScratchFolder;

class FindExecuteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = MakeDocx(folder_.File("find.docx"), R"PY(
d.add_paragraph("A bank, a banking hall and another bank.")
d.add_paragraph("The river bank is green.")
)PY");
        document_ = &word_.Documents().Open(file_);
    }

    Find PrepareLiteral(std::u16string_view text, int wrap, bool wholeWord = true) {
        Find find = word_.Selection().Find();
        find.ClearFormatting();
        find.SetText(text);
        find.SetForward(true);
        find.SetWrap(wrap);
        find.SetMatchWholeWord(wholeWord);
        find.SetMatchWildcards(false);
        return find;
    }

    ScratchFolder folder_;
    std::filesystem::path file_;
    Application word_;
    Document* document_ = nullptr;
};

TEST_F(FindExecuteTest, EachExecuteSelectsTheNextWholeWordUntilTheEnd) {
    word_.Selection().HomeKey(wdStory);
    PrepareLiteral(u"bank", wdFindStop);
    std::vector<long> starts;
    while (word_.Selection().Find().Execute()) {
        EXPECT_EQ(word_.Selection().Text(), u"bank");
        starts.push_back(word_.Selection().Start());
    }
    std::u16string text = document_->Range().Text();
    EXPECT_EQ(starts, (std::vector<long>{2, static_cast<long>(text.find(u"bank.")),
                                         static_cast<long>(text.find(u"bank is"))}));
    // A failed search leaves the selection on the last match.
    EXPECT_EQ(word_.Selection().Start(), starts.back());
}

TEST_F(FindExecuteTest, ASearchRightBehindAnEditSeesTheWordTheEditJoined) {
    // Far into the story, so the search does not start at its first character.
    word_.Selection().HomeKey(wdStory);
    word_.Selection().TypeText(std::u16string(200, u'z') + u"\r");
    long river = static_cast<long>(document_->Range().Text().find(u"bank is"));
    document_->Range(river, river).Select();
    word_.Selection().TypeText(u"em");
    PrepareLiteral(u"bank", wdFindStop);
    EXPECT_FALSE(word_.Selection().Find().Execute());
    PrepareLiteral(u"bank", wdFindStop, false);
    EXPECT_TRUE(word_.Selection().Find().Execute());
    EXPECT_EQ(word_.Selection().Start(), river + 2);
}

TEST_F(FindExecuteTest, WrapDecidesWhatHappensAtTheEndOfTheStory) {
    std::u16string text = document_->Range().Text();
    long last = static_cast<long>(text.find(u"bank is"));
    struct Case {
        int wrap;
        bool found;
        long start;
    } cases[] = {{wdFindStop, false, last}, {wdFindAsk, false, last}, {wdFindContinue, true, 2}};
    for (const Case& c : cases) {
        document_->Range(last, last + 4).Select();
        PrepareLiteral(u"bank", c.wrap);
        EXPECT_EQ(word_.Selection().Find().Execute(), c.found) << c.wrap;
        EXPECT_EQ(word_.Selection().Start(), c.start) << c.wrap;
    }
}

TEST_F(FindExecuteTest, ASelectionThatIsNoMatchIsSearchedFirst) {
    std::u16string text = document_->Range().Text();
    long second = static_cast<long>(text.find(u"another"));
    struct Case {
        long start, end;
        int wrap;
        bool found;
        long foundAt;
    } cases[] = {
        {0, second + 12, wdFindStop, true, 2},          // the first "bank" inside
        {8, second, wdFindStop, false, 0},              // none inside: stop there
        {8, second, wdFindContinue, true, second + 8},  // none inside: the rest of the story
    };
    for (const Case& c : cases) {
        document_->Range(c.start, c.end).Select();
        PrepareLiteral(u"bank", c.wrap);
        EXPECT_EQ(word_.Selection().Find().Execute(), c.found) << c.start << "-" << c.end;
        if (c.found) {
            EXPECT_EQ(word_.Selection().Start(), c.foundAt) << c.start << "-" << c.end;
        } else {
            EXPECT_EQ(word_.Selection().Start(), c.start);
            EXPECT_EQ(word_.Selection().End(), c.end);
        }
    }
}

TEST_F(FindExecuteTest, BackwardSearchFindsTheMatchBeforeTheSelection) {
    std::u16string text = document_->Range().Text();
    long river = static_cast<long>(text.find(u"river"));
    document_->Range(river, river).Select();
    Find find = PrepareLiteral(u"bank", wdFindStop);
    find.SetForward(false);
    ASSERT_TRUE(find.Execute());
    EXPECT_EQ(word_.Selection().Start(), static_cast<long>(text.find(u"bank.")));
}

TEST_F(FindExecuteTest, SettingsPersistBetweenSearchesAndDocuments) {
    PrepareLiteral(u"bank", wdFindContinue);
    Find again = word_.Selection().Find();
    EXPECT_EQ(again.Text(), u"bank");
    EXPECT_TRUE(again.MatchWholeWord());
    EXPECT_EQ(again.Wrap(), wdFindContinue);
    again.SetMatchSoundsLike(true);
    ScratchFolder other;
    std::filesystem::path second = MakeDocx(other.File("second.docx"), "d.add_paragraph('x')");
    word_.Documents().Open(second);
    EXPECT_TRUE(word_.Selection().Find().MatchSoundsLike());
    EXPECT_EQ(word_.Selection().Find().Text(), u"bank");
}

TEST_F(FindExecuteTest, ExecuteArgumentsBecomeSettings) {
    word_.Selection().HomeKey(wdStory);
    FindExecuteArgs args;
    args.findText = u"BANK";
    args.matchCase = false;
    args.matchWholeWord = false;
    EXPECT_TRUE(word_.Selection().Find().Execute(args));
    EXPECT_EQ(word_.Selection().Find().Text(), u"BANK");
    EXPECT_EQ(word_.Selection().Start(), 2);
}

TEST_F(FindExecuteTest, WildcardsFindASegmentTail) {
    PrepareLiteral(u"", wdFindStop);
    word_.Selection().HomeKey(wdStory);
    word_.Selection().TypeText(u"{0>Source<}Engine{>Target <0} ");
    word_.Selection().HomeKey(wdStory);
    Find find = word_.Selection().Find();
    find.SetText(u"\\<\\}*\\<0\\}");
    find.SetMatchWildcards(true);
    find.SetWrap(wdFindAsk);
    ASSERT_TRUE(find.Execute());
    EXPECT_EQ(word_.Selection().Text(), u"<}Engine{>Target <0}");
}

TEST_F(FindExecuteTest, ABrokenWildcardPatternRaisesAReadableError) {
    Find find = word_.Selection().Find();
    find.SetText(u"[a-");
    find.SetMatchWildcards(true);
    try {
        find.Execute();
        ADD_FAILURE() << "no error";
    } catch (const WordError& error) {
        EXPECT_FALSE(std::string(error.what()).empty());
    }
}

TEST_F(FindExecuteTest, ReplaceOneSelectsTheReplacement) {
    word_.Selection().HomeKey(wdStory);
    Find find = PrepareLiteral(u"banking", wdFindStop);
    find.Replacement().SetText(u"^&-house");
    FindExecuteArgs args;
    args.replace = wdReplaceOne;
    ASSERT_TRUE(find.Execute(args));
    EXPECT_EQ(word_.Selection().Text(), u"banking-house");
    document_->Save();
    EXPECT_EQ(ReadWithPythonDocx(file_)["paragraphs"][0]["text"],
              "A bank, a banking-house hall and another bank.");
}

TEST_F(FindExecuteTest, ReplaceAllWithContinueCoversTheWholeStory) {
    std::u16string text = document_->Range().Text();
    long middle = static_cast<long>(text.find(u"another"));
    document_->Range(middle, middle).Select();
    Find find = PrepareLiteral(u"bank", wdFindContinue);
    find.Replacement().SetText(u"shore");
    FindExecuteArgs args;
    args.replace = wdReplaceAll;
    ASSERT_TRUE(find.Execute(args));
    document_->Save();
    auto read = ReadWithPythonDocx(file_);
    EXPECT_EQ(read["paragraphs"][0]["text"], "A shore, a banking hall and another shore.");
    EXPECT_EQ(read["paragraphs"][1]["text"], "The river shore is green.");
    EXPECT_EQ(word_.Selection().Start(), middle + 1);  // one "bank" before it grew by one
}

TEST(FindInTextBoxes, OldSegmentsAreFoundOneAfterAnotherInTheSelectedBox) {
    ScratchFolder folder;
    Application word;
    Document& document = word.Documents().Open(folder.CopyFixture("mammoth-text-box.docx"));
    Shape box = document.Shapes().Item(1);
    box.TextFrame().TextRange().SetText(u"{0>One.<}E{>Eins <0}Kept{0>Two.<}E{>Zwei <0}");
    box.Select();
    std::vector<std::u16string> sources;
    for (int guard = 0; guard < 10; ++guard) {
        Find find = word.Selection().Find();
        find.ClearFormatting();
        find.SetText(u"\\{0*\\<\\}");
        find.SetForward(true);
        find.SetWrap(wdFindStop);
        find.SetMatchWildcards(true);
        if (!find.Execute()) {
            break;
        }
        sources.push_back(word.Selection().Text());
    }
    EXPECT_EQ(sources, (std::vector<std::u16string>{u"{0>One.<}", u"{0>Two.<}"}));
}

TEST(FindInTextBoxes, ReplaceAllDeletesSegmentsOfTheSelectedBoxOnly) {
    ScratchFolder folder;
    std::filesystem::path file = folder.CopyFixture("mammoth-text-box.docx");
    Application word;
    Document& document = word.Documents().Open(file);
    std::u16string mainText = document.Range().Text();
    Shape box = document.Shapes().Item(1);
    box.Select();
    word.Selection().TypeText(u"{0>One.<}E{>Eins <0}Kept{0>Two.<}E{>Zwei <0}");
    EXPECT_EQ(box.TextFrame().TextRange().Text(),
              u"{0>One.<}E{>Eins <0}Kept{0>Two.<}E{>Zwei <0}\r");

    box.Select();
    Find find = word.Selection().Find();
    find.ClearFormatting();
    find.Replacement().ClearFormatting();
    find.SetText(u"\\{0*\\<0\\}");
    find.Replacement().SetText(u"");
    find.SetForward(true);
    find.SetWrap(wdFindContinue);
    find.SetMatchWildcards(true);
    FindExecuteArgs args;
    args.replace = wdReplaceAll;
    EXPECT_TRUE(find.Execute(args));
    EXPECT_EQ(box.TextFrame().TextRange().Text(), u"Kept\r");
    EXPECT_EQ(document.Range().Text(), mainText);

    document.Save();
    auto read = ReadWithPythonDocx(file);
    // The text box and its VML copy for older readers both hold the new text.
    ASSERT_EQ(read["textboxes"].size(), 2u);
    EXPECT_EQ(read["textboxes"][0], "Kept");
    EXPECT_EQ(read["textboxes"][1], "Kept");
}

}  // namespace
}  // namespace zudu::word
