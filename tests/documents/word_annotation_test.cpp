// Word and paragraph annotations on real documents through the real engine, read back by
// python-docx after the document is closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "documents/word/word_file.h"
#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "tests/documents/support/word_documents.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

using Paragraphs = std::vector<std::string>;
using testing::RunsOf;
using word::testing::ParagraphIds;
using word::testing::ParagraphProperties;

class WordAnnotationTest : public testing::WordDocumentTest {};

// The run that holds exactly `text` among the runs of a paragraph.
nlohmann::json RunWithText(const std::vector<nlohmann::json>& runs, const std::string& text) {
    for (const auto& run : runs) {
        if (run["text"] == text)
            return run;
    }
    ADD_FAILURE() << "no run \"" << text << "\"";
    return nlohmann::json::object();
}

bool Unshaded(const nlohmann::json& run) {
    return run["fill"].is_null() || run["fill"] == "auto";
}

TEST_F(WordAnnotationTest, AWordOfLettersIsMarkedAsAWholeWordOnly) {
    TWordFile& file = OpenParagraphs({u"The bank and the banking sector.", u"Bank on it."});
    file.MarkWord(u"bank", u"银行");
    EXPECT_TRUE(file.FWordApp->ActiveWindow().View().ShowHiddenText());

    const auto read = CloseAndRead();
    const auto first = RunsOf(read, "The bank(银行) and the banking sector.");
    EXPECT_EQ(RunWithText(first, "bank")["fill"], "FF00FF");
    const auto note = RunWithText(first, "(银行)");
    EXPECT_TRUE(note["hidden"]);
    EXPECT_EQ(note["color"], "FF0000");
    EXPECT_TRUE(Unshaded(note));
    const auto banking = RunWithText(first, " and the banking sector.");
    EXPECT_TRUE(Unshaded(banking)) << "banking is another word";
    // Found without regard to case, and marked as the document spells it.
    EXPECT_EQ(RunWithText(RunsOf(read, "Bank(银行) on it."), "Bank")["fill"], "FF00FF");
}

TEST_F(WordAnnotationTest, TheWordColourComesFromTheSettings) {
    programFolder_.WriteFile("config.ini", "[LabColor]\r\nLabWord=65535\r\n");  // yellow
    OpenParagraphs({u"One bank."}).MarkWord(u"bank", u"b");
    EXPECT_EQ(RunWithText(RunsOf(CloseAndRead(), "One bank(b)."), "bank")["fill"], "FFFF00");
}

TEST_F(WordAnnotationTest, AWordWithAHyphenIsMarkedInsideLongerWordsToo) {
    OpenParagraphs({u"Send e-mail and e-mails."}).MarkWord(u"e-mail", u"邮件");
    EXPECT_EQ(CloseAndReadParagraphs(), Paragraphs{"Send e-mail(邮件) and e-mail(邮件)s."});
}

TEST_F(WordAnnotationTest, UnmarkingFindsAnAsciiWordOnlyAsAWholeWord) {
    OpenParagraphs({u"e-mail(n) and xe-mail(n) end"}).UnmarkWord(u"e-mail", u"n");
    // The note is replaced by one blank.
    EXPECT_EQ(CloseAndReadParagraphs(), Paragraphs{"e-mail  and xe-mail(n) end"});
}

// Chinese text has no blanks between its words: a word with characters beyond ASCII is found
// inside longer text, both when it is marked and when its note is removed.
TEST_F(WordAnnotationTest, AChineseWordIsFoundInsideLongerText) {
    TWordFile& file = OpenParagraphs({u"我的银行很好。"});
    file.MarkWord(u"银行", u"bank");
    EXPECT_EQ(StoryText(), u"我的银行(bank)很好。\r");
    file.UnmarkWord(u"银行", u"bank");
    EXPECT_EQ(StoryText(), u"我的银行 很好。\r");
}

TEST_F(WordAnnotationTest, MarkingAgainWithTheSameNoteAddsNoSecondNote) {
    TWordFile& file = OpenParagraphs({u"A bank here, a bank there."});
    file.MarkWord(u"bank", u"n");
    file.MarkWord(u"bank", u"n");
    EXPECT_EQ(CloseAndReadParagraphs(), Paragraphs{"A bank(n) here, a bank(n) there."});
}

TEST_F(WordAnnotationTest, MarkingWithAnotherNotePutsItBetweenTheWordAndTheOldNote) {
    TWordFile& file = OpenParagraphs({u"A bank here."});
    file.MarkWord(u"bank", u"old");
    file.MarkWord(u"bank", u"new");
    EXPECT_EQ(CloseAndReadParagraphs(), Paragraphs{"A bank(new)(old) here."});
}

TEST_F(WordAnnotationTest, UnmarkingWithAnotherNoteDeletesNothing) {
    TWordFile& file = OpenParagraphs({u"A bank here."});
    file.MarkWord(u"bank", u"n");
    file.UnmarkWord(u"bank", u"m");
    EXPECT_EQ(StoryText(), u"A bank(n) here.\r");
    file.UnmarkWord(u"bank", u"n");
    EXPECT_EQ(StoryText(), u"A bank  here.\r");
    // The occurrence keeps its shading until it is marked again; the blank typed behind it takes
    // its formatting, as typed text does.
    EXPECT_EQ(RunWithText(RunsOf(CloseAndRead(), "A bank  here."), "bank ")["fill"], "FF00FF");
}

TEST_F(WordAnnotationTest, ANoteTooCloseToTheEndOfTheDocumentIsStillAdded) {
    OpenParagraphs({u"bank"}).MarkWord(u"bank", u"a long note");
    EXPECT_EQ(CloseAndReadParagraphs(), Paragraphs{"bank(a long note)"});
}

TEST_F(WordAnnotationTest, AParagraphGetsItsTranslationAsARedParagraphBehindIt) {
    OpenParagraphs({u"Intro", u"Hello world.", u"Outro"})
        .MarkParagraph(u"Hello world.", u"你好，世界。");
    const auto read = CloseAndRead();
    std::vector<std::string> texts;
    for (const auto& paragraph : read["paragraphs"])
        texts.push_back(paragraph["text"]);
    EXPECT_EQ(texts, (Paragraphs{"Intro", "Hello world.", "你好，世界。", "Outro"}));
    EXPECT_EQ(RunWithText(RunsOf(read, "Hello world."), "Hello world.")["fill"], "00FF00");
    const auto translation = RunWithText(RunsOf(read, "你好，世界。"), "你好，世界。");
    EXPECT_EQ(translation["color"], "FF0000");
    EXPECT_FALSE(translation["hidden"]);
    EXPECT_TRUE(Unshaded(translation));
}

// A form's "Top of Form" paragraph is hidden, its paragraph mark too: the translation is still a
// paragraph the reader sees, and it is removed again.
TEST_F(WordAnnotationTest, AHiddenParagraphGetsATranslationTheReaderSees) {
    TWordFile& file = OpenNew(testing::kHiddenTopOfFormBody);
    file.MarkParagraph(u"Top of Form", u"表单顶端");
    ASSERT_EQ(StoryText(), u"Top of Form\r表单顶端\rAfter\r");
    word::Document& document = file.FWordApp->ActiveDocument();
    EXPECT_EQ(document.Range(0, 12).Font().Hidden(), 1) << "the source stays as it was";
    EXPECT_EQ(document.Range(12, 17).Font().Hidden(), 0) << "the translation and its mark";
    EXPECT_TRUE(file.UnmarkParagraph(u"Top of Form", u"表单顶端"));
    EXPECT_EQ(StoryText(), u"Top of Form\rAfter\r");
}

// A python-docx body: "Before.", the source paragraph with these paragraph properties, "After.".
std::string SourceBetweenTwo(const std::string& source, const std::string& properties) {
    return "from docx.oxml import parse_xml\n"
           "d.add_paragraph('Before.')\n"
           "p = d.add_paragraph('" +
           source + "')\n" +
           (properties.empty() ? std::string()
                               : "p._p.insert(0, parse_xml('<w:pPr xmlns:w=\""
                                 "http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
                                     properties + "</w:pPr>'))\n") +
           "d.add_paragraph('After.')\n";
}

// The translation paragraph takes the source paragraph's mark, shown even where the source's was
// hidden; removing the translation gives every paragraph back its properties and attributes as
// they were, the mark's formatting included.
TEST_F(WordAnnotationTest, MarkingAndRemovingAParagraphGivesItsPropertiesBack) {
    struct Case {
        const char* kind;
        std::u16string source;
        std::string body;
    };
    const Case cases[] = {
        {"no properties", u"Source text.", SourceBetweenTwo("Source text.", "")},
        {"a hidden mark", u"Source text.",
         SourceBetweenTwo("Source text.", "<w:rPr><w:vanish/></w:rPr>")},
        {"centred with a bold hidden mark", u"Source text.",
         SourceBetweenTwo("Source text.",
                          "<w:jc w:val=\"center\"/><w:rPr><w:b/><w:vanish/></w:rPr>")},
        {"a bold mark", u"Source text.", SourceBetweenTwo("Source text.", "<w:rPr><w:b/></w:rPr>")},
        {"hidden text and a hidden mark", u"Top of Form", testing::kHiddenTopOfFormBody},
    };
    for (const Case& sourceCase : cases) {
        // The document itself tells what the mark was: removing works in a later session too.
        for (const bool reopened : {false, true}) {
            SCOPED_TRACE(std::string(sourceCase.kind) + (reopened ? ", reopened" : ""));
            TWordFile* file = &OpenNew(sourceCase.body);
            const std::vector<std::string> before = ParagraphProperties(DocumentPart());
            file->MarkParagraph(sourceCase.source, u"译文");
            const std::u16string story = StoryText();
            const long at = static_cast<long>(story.find(u"译文"));
            ASSERT_NE(at, -1) << text::ToUtf8(story);
            EXPECT_EQ(file->FWordApp->ActiveDocument().Range(at, at + 3).Font().Hidden(), 0)
                << "the translation and its mark are shown";
            if (reopened)
                file = &Reopen();
            EXPECT_TRUE(file->UnmarkParagraph(sourceCase.source, u"译文"));
            file->Close();
            EXPECT_EQ(ParagraphProperties(DocumentPart()), before);
        }
    }
}

// A document that Word wrote names every paragraph with a w14:paraId: with a translation in it,
// each id still stands once, and removing the translation gives the paragraphs back.
TEST_F(WordAnnotationTest, ATranslationInAWordDocumentRepeatsNoParagraphId) {
    TWordFile& file = OpenFixtureAsWritten("pydocx-comments-rich-para.docx");
    const std::string before = DocumentPart();
    file.MarkParagraph(u"Document text", u"文档正文");
    file.Save();
    std::vector<std::string> ids = ParagraphIds(DocumentPart());
    ASSERT_EQ(ids.size(), ParagraphIds(before).size());
    std::sort(ids.begin(), ids.end());
    EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end()) == ids.end()) << "an id stands twice";
    EXPECT_TRUE(file.UnmarkParagraph(u"Document text", u"文档正文"));
    file.Close();
    EXPECT_EQ(ParagraphProperties(DocumentPart()), ParagraphProperties(before));
}

TEST_F(WordAnnotationTest, AParagraphThatOccursTwiceGetsTwoTranslationsAndLosesBoth) {
    TWordFile& file = OpenParagraphs({u"Same text.", u"Other", u"Same text."});
    file.MarkParagraph(u"Same text.", u"同文");
    EXPECT_EQ(StoryText(), u"Same text.\r同文\rOther\rSame text.\r同文\r");
    file.UnmarkParagraph(u"Same text.", u"同文");
    EXPECT_EQ(StoryText(), u"Same text.\rOther\rSame text.\r");
    const auto read = CloseAndRead();
    for (const auto& paragraph : read["paragraphs"]) {
        for (const auto& run : paragraph["runs"])
            EXPECT_TRUE(Unshaded(run)) << run.dump();
    }
}

TEST_F(WordAnnotationTest, MarkingAParagraphTwiceInsertsASecondTranslation) {
    TWordFile& file = OpenParagraphs({u"Twice."});
    file.MarkParagraph(u"Twice.", u"两次");
    file.MarkParagraph(u"Twice.", u"两次");
    EXPECT_EQ(StoryText(), u"Twice.\r两次\r两次\r");
}

TEST_F(WordAnnotationTest, UnmarkingWhenTheTranslationIsGoneGoesOnWithTheNextOccurrence) {
    // The first translation was edited away; the second is still there.
    TWordFile& file = OpenParagraphs({u"Same.", u"edited", u"Same.", u"译"});
    file.UnmarkParagraph(u"Same.", u"译");
    EXPECT_EQ(StoryText(), u"Same.\redited\rSame.\r");
}

// A paragraph of `length` characters that starts and ends with Find metacharacters; `middle`
// marks the characters in its middle, so that two paragraphs can differ only there.
std::u16string LongParagraph(std::size_t length, char16_t middle) {
    const std::u16string head = u"Start (1+2)*3? [a] {b} ^c$ | d.e / f\\g ";
    const std::u16string tail = u" end (x)? [y]* {z}.";
    std::u16string text = head;
    text.append(length - head.size() - tail.size(), u'w');
    text.replace(length / 2 - 5, 10, std::u16string(10, middle));
    return text + tail;
}

TEST_F(WordAnnotationTest, AParagraphOf220CharactersIsSoughtAsTyped) {
    const std::u16string source = LongParagraph(220, u'm');
    ASSERT_EQ(source.size(), 220u);
    TWordFile& file = OpenParagraphs({source, LongParagraph(220, u'q')});
    file.MarkParagraph(source, u"T");
    EXPECT_EQ(StoryText(), source + u"\rT\r" + LongParagraph(220, u'q') + u"\r");
}

TEST_F(WordAnnotationTest, AParagraphOf221CharactersIsSoughtByItsEscapedEdges) {
    const std::u16string source = LongParagraph(221, u'm');
    const std::u16string sameEdges = LongParagraph(221, u'q');
    ASSERT_EQ(source.size(), 221u);
    testing::RecordingMessageBoxes boxes;
    TWordFile& file = OpenParagraphs({source, u"between", sameEdges});
    file.MarkParagraph(source, u"T");
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(StoryText(), source + u"\rT\rbetween\r" + sameEdges + u"\rT\r");
    file.UnmarkParagraph(source, u"T");
    EXPECT_EQ(StoryText(), source + u"\rbetween\r" + sameEdges + u"\r");
}

TEST_F(WordAnnotationTest, LongParagraphEdgesWithWordOnlyWildcardCharactersAreFound) {
    std::u16string source = u"Mail me@example.com if a < b > c! ";
    source.append(221 - source.size() - 12, u'w');
    source += u" <x@y.z>! ok";
    ASSERT_EQ(source.size(), 221u);
    testing::RecordingMessageBoxes boxes;
    TWordFile& file = OpenParagraphs({source});
    file.MarkParagraph(source, u"T");
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(StoryText(), source + u"\rT\r");
}

TEST_F(WordAnnotationTest, AnErrorInAParagraphOperationIsShownAndKeepsWhatWasDone) {
    testing::RecordingMessageBoxes boxes;
    TWordFile& file = OpenParagraphs({u"Locked paragraph."});
    file.Protect(u"pw");
    file.MarkParagraph(u"Locked paragraph.", u"锁");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, u"zudu");
    EXPECT_FALSE(boxes.Shown()[0].text.empty());
    EXPECT_EQ(StoryText(), u"Locked paragraph.\r");
}

TEST_F(WordAnnotationTest, AnErrorInMarkingAWordReachesTheCallerWithHiddenTextShown) {
    TWordFile& file = OpenParagraphs({u"Locked bank."});
    file.Protect(u"pw");
    EXPECT_ANY_THROW(file.MarkWord(u"bank", u"n"));
    EXPECT_TRUE(file.FWordApp->ActiveWindow().View().ShowHiddenText());
}

TEST_F(WordAnnotationTest, AnErrorInUnmarkingAParagraphIsShownAndKeepsTheDocument) {
    testing::RecordingMessageBoxes boxes;
    TWordFile& file = OpenParagraphs({u"Locked paragraph."});
    file.MarkParagraph(u"Locked paragraph.", u"锁");
    file.Protect(u"pw");
    file.UnmarkParagraph(u"Locked paragraph.", u"锁");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, u"zudu");
    EXPECT_EQ(StoryText(), u"Locked paragraph.\r锁\r");
}

TEST_F(WordAnnotationTest, ANoteThatCannotBeRemovedIsKeptQuietly) {
    testing::RecordingMessageBoxes boxes;
    TWordFile& file = OpenParagraphs({u"A bank here."});
    file.MarkWord(u"bank", u"n");
    file.Protect(u"pw");
    EXPECT_NO_THROW(file.UnmarkWord(u"bank", u"n"));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(StoryText(), u"A bank(n) here.\r");
}

// Rows and cells that Word wraps in content controls or custom XML: their text is text like any
// other, for the annotations as for every other reader of the story.
class WrappedTableTest : public testing::WordDocumentTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(WrappedTableTest, EveryOccurrenceInTheTableIsMarked) {
    TWordFile& file = OpenFixture(GetParam());
    ASSERT_EQ(StoryText(), u"The bank is open.\rbank one\r\abank two\r\a\r\aAfter the table.\r");

    file.MarkWord(u"bank", u"银行");

    EXPECT_EQ(
        StoryText(),
        u"The bank(银行) is open.\rbank(银行) one\r\abank(银行) two\r\a\r\aAfter the table.\r");
    Current().Close();
    const std::string saved = word::testing::PackageParts(file_)["word/document.xml"];
    std::size_t notes = 0;
    for (auto at = saved.find("(银行)"); at != std::string::npos; at = saved.find("(银行)", at + 1))
        ++notes;
    EXPECT_EQ(notes, 3u);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WrappedTableTest,
                         ::testing::Values("made-cell-content-control.docx",
                                           "made-row-custom-xml.docx"));

TEST_F(WrappedTableTest, ACoverPageWithControlsInItsCellsShowsItsText) {
    OpenFixture("poi-Bug54771b.docx");
    const std::u16string story = StoryText();
    for (const std::u16string_view text : {u"Test\r", u"Test Subtitle\r", u"Test User\r"})
        EXPECT_NE(story.find(text), std::u16string::npos) << text::ToUtf8(story);
}

// " The Author" in a w:t without xml:space="preserve": Word shows no blank there, and a word
// marked in that run must not make one appear.
TEST_F(WordAnnotationTest, BlanksThatReadersDoNotShowStayHiddenAfterAnEdit) {
    TWordFile& file = OpenFixture("made-edge-space-no-preserve.docx");
    EXPECT_EQ(StoryText(), u"Accepted 2012The Author\r");

    file.MarkWord(u"Author", u"作者");

    EXPECT_EQ(CloseAndReadParagraphs(), Paragraphs{"Accepted 2012The Author(作者)"});
}

TEST_F(WordAnnotationTest, BlanksThatReadersDoNotShowStayInTheFileUntilAnEdit) {
    OpenFixture("made-edge-space-no-preserve.docx");
    const std::string before = word::testing::PackageParts(file_)["word/document.xml"];
    ASSERT_NE(before.find("<w:t> The Author</w:t>"), std::string::npos);
    Current().Close();
    EXPECT_EQ(word::testing::PackageParts(file_)["word/document.xml"], before);
}

}  // namespace
}  // namespace zudu
