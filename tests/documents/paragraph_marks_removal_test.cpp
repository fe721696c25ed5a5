// Removing the recorded paragraph annotations: LabTable rows as the click handlers store them, a
// real database file, and the document read back by the engine and by python-docx.

#include "documents/paragraph_marks_removal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/word/word_file.h"
#include "foundation/data_module.h"
#include "foundation/lab_table.h"
#include "platform/word/application.h"
#include "tests/documents/support/word_documents.h"

namespace zudu {
namespace {

struct Row {
    std::string src;
    std::string tarCi;
    std::string tarEx;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.src << " | " << row.tarCi << " | " << row.tarEx << "}";
}

class ParagraphMarksRemovalTest : public testing::WordDocumentTest {
  protected:
    void SetUp() override { DataModule1 = &dataModule_; }
    void TearDown() override { DataModule1 = nullptr; }

    // The rows as they are stored: UTF-8, colons doubled.
    std::vector<Row> StoredRows() {
        data::TASQLite3Query& query = dataModule_.qLin;
        query.Close();
        query.SetSQL("select src, tar_ci, tar_ex from labtable order by id");
        query.Open();
        std::vector<Row> rows;
        for (query.First(); !query.Eof(); query.Next()) {
            rows.push_back({query.FieldByName("src").AsString(),
                            query.FieldByName("tar_ci").AsString(),
                            query.FieldByName("tar_ex").AsString()});
        }
        query.Close();
        return rows;
    }

    TDataModule1 dataModule_;
};

TEST_F(ParagraphMarksRemovalTest, RemovesTranslationsAndKeepsMeanings) {
    TWordFile& file =
        OpenParagraphs({u"Note: a colon.", u"A bank here.", u"第二段。", u"Last line"});
    // As the click handlers make them: the annotation in the document and its row.
    file.MarkParagraph(u"Note: a colon.", u"注: 冒号");
    InsertLabEntry(u"Note: a colon.", u"", u"注: 冒号");
    file.MarkWord(u"bank", u"银行");
    InsertLabEntry(u"bank", u"银行", u"");
    file.MarkParagraph(u"第二段。", u"Second paragraph");
    InsertLabEntry(u"第二段。", u"meaning", u"Second paragraph");
    ASSERT_EQ(
        StoryText(),
        u"Note: a colon.\r注: 冒号\rA bank(银行) here.\r第二段。\rSecond paragraph\rLast line\r");
    ASSERT_EQ(StoredRows().front(), (Row{"Note:: a colon.", "", "注:: 冒号"}))
        << "colons are stored doubled";
    file.FWordApp->ActiveDocument().Range(5, 7).Select();

    RemoveParagraphMarks();

    EXPECT_EQ(StoryText(), u"Note: a colon.\rA bank(银行) here.\r第二段。\rLast line\r");
    EXPECT_EQ(file.FWordApp->Selection().Start(), 0);
    EXPECT_EQ(file.FWordApp->Selection().End(), 0);
    EXPECT_EQ(StoredRows(), (std::vector<Row>{{"bank", "银行", ""}, {"第二段。", "meaning", ""}}));
    EXPECT_EQ(CloseAndReadParagraphs(),
              (std::vector<std::string>{"Note: a colon.", "A bank(银行) here.", "第二段。",
                                        "Last line"}));
}

TEST_F(ParagraphMarksRemovalTest, AnEmptyTableOrWordRowsOnlyChangeNothing) {
    TWordFile& file = OpenParagraphs({u"A bank here.", u"Other"});
    file.FWordApp->ActiveDocument().Range(2, 6).Select();
    RemoveParagraphMarks();
    EXPECT_EQ(file.FWordApp->Selection().Start(), 2);
    EXPECT_EQ(file.FWordApp->Selection().End(), 6);

    file.MarkWord(u"bank", u"n");
    InsertLabEntry(u"bank", u"n", u"");
    InsertLabEntry(u"Other", u"o", u"");
    file.FWordApp->ActiveDocument().Range(3, 4).Select();
    RemoveParagraphMarks();
    EXPECT_EQ(StoryText(), u"A bank(n) here.\rOther\r");
    EXPECT_EQ(file.FWordApp->Selection().Start(), 3);
    EXPECT_EQ(file.FWordApp->Selection().End(), 4);
    EXPECT_EQ(StoredRows(), (std::vector<Row>{{"bank", "n", ""}, {"Other", "o", ""}}));
}

TEST_F(ParagraphMarksRemovalTest, AQuoteInTheTextIsFoundAgain) {
    TWordFile& file = OpenParagraphs({u"It's here.", u"End"});
    file.MarkParagraph(u"It's here.", u"在这里");
    InsertLabEntry(u"It's here.", u"", u"在这里");
    RemoveParagraphMarks();
    EXPECT_EQ(StoryText(), u"It's here.\rEnd\r");
    EXPECT_TRUE(StoredRows().empty());
}

// Words marked after the paragraph put hidden notes into the source and into its translation;
// the reader still sees both, and so does the removal.
TEST_F(ParagraphMarksRemovalTest, WordNotesInsideTheParagraphOrItsTranslationDoNotHideThem) {
    TWordFile& file = OpenParagraphs({u"A bank here.", u"End"});
    file.MarkParagraph(u"A bank here.", u"银行在这里");
    InsertLabEntry(u"A bank here.", u"", u"银行在这里");
    file.MarkWord(u"bank", u"银行");
    InsertLabEntry(u"bank", u"银行", u"");
    file.MarkWord(u"在这里", u"here");
    InsertLabEntry(u"在这里", u"here", u"");
    ASSERT_EQ(StoryText(), u"A bank(银行) here.\r银行在这里(here)\rEnd\r");

    RemoveParagraphMarks();

    EXPECT_EQ(StoryText(), u"A bank(银行) here.\rEnd\r");
    EXPECT_EQ(StoredRows(), (std::vector<Row>{{"bank", "银行", ""}, {"在这里", "here", ""}}));
    EXPECT_EQ(CloseAndReadParagraphs(), (std::vector<std::string>{"A bank(银行) here.", "End"}));
}

// A form's "Top of Form" paragraph is hidden, its paragraph mark too; its translation and its row
// go together.
TEST_F(ParagraphMarksRemovalTest, TheTranslationOfAHiddenParagraphGoesWithItsRow) {
    OpenNew(testing::kHiddenTopOfFormBody).MarkParagraph(u"Top of Form", u"表单顶端");
    InsertLabEntry(u"Top of Form", u"", u"表单顶端");
    ASSERT_EQ(StoryText(), u"Top of Form\r表单顶端\rAfter\r");

    RemoveParagraphMarks();

    EXPECT_EQ(StoryText(), u"Top of Form\rAfter\r");
    EXPECT_TRUE(StoredRows().empty());
}

// A translation the removal does not find may still be in the document, out of its sight: the
// row stays, so that the annotation is never left without its record.
TEST_F(ParagraphMarksRemovalTest, ARowStaysWhileItsTranslationIsNotFound) {
    OpenParagraphs({u"Source.", u"an edited translation", u"End"});
    InsertLabEntry(u"Source.", u"", u"原译文");
    RemoveParagraphMarks();
    EXPECT_EQ(StoryText(), u"Source.\ran edited translation\rEnd\r");
    EXPECT_EQ(StoredRows(), (std::vector<Row>{{"Source.", "", "原译文"}}));
}

TEST_F(ParagraphMarksRemovalTest, AParagraphKeepsItsOwnShading) {
    TWordFile& file = OpenFixture("made-shaded-paragraph.docx");
    file.MarkParagraph(u"Shaded source paragraph.", u"有底纹的段落");
    InsertLabEntry(u"Shaded source paragraph.", u"", u"有底纹的段落");

    RemoveParagraphMarks();

    const nlohmann::json read = CloseAndRead();
    const std::vector<nlohmann::json> runs = testing::RunsOf(read, "Shaded source paragraph.");
    ASSERT_FALSE(runs.empty());
    for (const nlohmann::json& run : runs)
        EXPECT_EQ(run["fill"], "FFFF00") << run.dump();
    EXPECT_EQ(testing::RunsOf(read, "Next.").front()["fill"], nullptr);
}

// The row counts as removed even when its paragraph is no longer in the document: the row goes,
// and the selection goes to the start of the document.
TEST_F(ParagraphMarksRemovalTest, ARowWhoseParagraphIsGoneIsRemovedAllTheSame) {
    TWordFile& file = OpenParagraphs({u"Still here.", u"End"});
    InsertLabEntry(u"Edited away.", u"", u"已删");
    file.FWordApp->ActiveDocument().Range(3, 5).Select();
    RemoveParagraphMarks();
    EXPECT_EQ(StoryText(), u"Still here.\rEnd\r");
    EXPECT_TRUE(StoredRows().empty());
    EXPECT_EQ(file.FWordApp->Selection().Start(), 0);
    EXPECT_EQ(file.FWordApp->Selection().End(), 0);
}

}  // namespace
}  // namespace zudu
