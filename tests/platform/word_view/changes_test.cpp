// What the program does to the document shows in the next frame, and the reader keeps his place.

#include <QTest>
#include <QTextDocument>
#include <vector>

#include "platform/word/document.h"
#include "platform/word_view/document_canvas.h"
#include "platform/word_view/word_view.h"
#include "tests/platform/word_view/support/view_fixture.h"

namespace zudu::word_view::testing {
namespace {

class ChangesTest : public ViewTest {
  public:
    // The character's rectangle in the window's own coordinates.
    QRect InWindow(std::size_t position) {
        QRect rect = view_->canvas()->CharacterRect(Document().MainStory(), position);
        return QRect(view_->canvas()->viewport()->mapTo(view_, rect.topLeft()), rect.size());
    }
    // Adds a paragraph after the one holding position, in red, as the full-text walk does.
    void AddSegmentAfter(std::size_t position, const std::u16string& text) {
        Document().Range(static_cast<long>(position), static_cast<long>(position)).Select();
        Selection().EndKey(word::wdLine);
        Selection().TypeParagraph();
        Selection().TypeText(text);
        Selection().MoveLeft(word::wdCharacter, static_cast<long>(text.size()), word::wdExtend);
        Selection().Font().SetColor(255);
        Selection().Collapse(word::wdCollapseEnd);
    }
};

TEST_F(ChangesTest, AnAnnotationShowsItsShadingAtOnceAndItsNoteOnlyWithHiddenText) {
    OpenFixture("made-cell-content-control.docx");
    const std::size_t bank = PositionOf(u"bank");
    const std::size_t note = Annotate(bank, bank + 4, u"银行");
    Selection().Collapse(word::wdCollapseEnd);
    QImage image = Screenshot("annotation-hidden");
    EXPECT_EQ(MainColour(image, InWindow(bank + 1)), QColor(255, 0, 255));
    // The note takes no room: the space behind it stands right after "bank".
    EXPECT_EQ(InWindow(note).left(), InWindow(note + 4).left());

    Document().ActiveWindow().View().SetShowHiddenText(true);
    image = Screenshot("annotation-shown");
    EXPECT_GT(InWindow(note + 4).left(), InWindow(note).right());
    EXPECT_EQ(MainColour(image, InWindow(note + 1)), QColor(255, 0, 0));
    EXPECT_EQ(MainColour(image, InWindow(bank + 1)), QColor(255, 0, 255));
}

TEST_F(ChangesTest, ABorderPutRoundWordsShowsAsABox) {
    OpenFixture("made-cell-content-control.docx");
    const std::size_t bank = PositionOf(u"bank");
    Document().Range(static_cast<long>(bank), static_cast<long>(bank + 4)).Select();
    Selection().Font().Borders().Item(1).SetLineStyle(word::wdLineStyleSingle);
    Selection().Collapse(word::wdCollapseEnd);
    QImage image = Screenshot("character-border");
    const QRect b = InWindow(bank);
    // The box's left edge runs down beside the "b", where the unbordered text has none.
    const QRect edge(b.left() - 1, b.top() + 2, 2, b.height() - 4);
    EXPECT_TRUE(MainColour(image, edge).isValid());
    EXPECT_LT(MainColour(image, edge).lightness(), 128);
    const QRect plain = InWindow(PositionOf(u"open"));
    EXPECT_FALSE(MainColour(image, QRect(plain.left() - 1, plain.top() + 2, 1, plain.height() - 4))
                     .isValid());
}

TEST_F(ChangesTest, AFullTextSegmentAppearsBelowItsParagraph) {
    OpenFixture("made-cell-content-control.docx");
    const QRect table = InWindow(PositionOf(u"bank one"));
    AddSegmentAfter(0, u"银行开门了。");
    QImage image = Screenshot("full-text-segment");
    const std::size_t segment = PositionOf(u"银行开门了");
    QRect shown = InWindow(segment);
    EXPECT_GT(shown.top(), InWindow(0).bottom());
    EXPECT_EQ(MainColour(image, shown), QColor(255, 0, 0));
    // What follows moved down to make room.
    EXPECT_GT(InWindow(PositionOf(u"bank one")).top(), table.top());
}

TEST_F(ChangesTest, ChangesAboveAndInsideTheWindowKeepTheReadersPlace) {
    Open(LongDocument(400));
    const std::size_t reading = PositionOf(u"Paragraph 250 ");
    Document().Range(static_cast<long>(reading), static_cast<long>(reading)).Select();
    Settle();
    Key(Qt::Key_Down);  // the reader moves on; the view no longer follows the program
    const QRect before = InWindow(reading);
    ASSERT_TRUE(view_->rect().contains(before));
    const qreal top = view_->canvas()->ScrollTop();

    // A word annotated and a segment added far above the window, then one in the line read.
    const std::size_t above = PositionOf(u"Paragraph 100 ");
    Annotate(above, above + 9, u"段落");
    AddSegmentAfter(PositionOf(u"Paragraph 120 "), u"第一百二十段。");
    const std::size_t moved = PositionOf(u"Paragraph 250 ");
    Annotate(moved + 14, moved + 17, u"的");
    Selection().Collapse(word::wdCollapseEnd);
    Settle();
    EXPECT_EQ(InWindow(moved), before);
    EXPECT_GT(view_->canvas()->ScrollTop(), top);
}

TEST_F(ChangesTest, OnlyTheChangedBlockIsLaidOutAgain) {
    Open(LongDocument(60));
    DocumentCanvas* canvas = view_->canvas();
    const std::size_t first = PositionOf(u"Paragraph 2 ");
    const std::size_t second = PositionOf(u"Paragraph 3 ");
    const QTextDocument* untouched = canvas->LayoutOf(Document().MainStory(), second);
    ASSERT_NE(untouched, nullptr);
    Annotate(first, first + 9, u"段落");
    Settle();
    EXPECT_EQ(canvas->LayoutOf(Document().MainStory(), PositionOf(u"Paragraph 3 ")), untouched);
}

TEST_F(ChangesTest, AParagraphPutIntoANumberedListRenumbersTheOnesBelowIt) {
    Open(word::testing::MakeDocx(folder_.File("list.docx"), R"PY(
for text in ['First point', 'Second point', 'Third point', 'Fourth point']:
    d.add_paragraph(text, style='List Number')
)PY"));
    // A translation after the second point, as a paragraph annotation puts it: the new paragraph
    // is a point of the list too, as Word shows the saved file.
    const auto second = static_cast<long>(PositionOf(u"Second point"));
    Document().Range(second, second).Select();
    Selection().EndKey(word::wdLine);
    Selection().Range().InsertParagraph();
    Selection().MoveRight(word::wdCharacter, 1);
    Selection().TypeText(u"第二点");
    Screenshot("list-renumbered");

    DocumentCanvas* canvas = view_->canvas();
    std::vector<QString> numbers;
    for (std::u16string_view text : {u"First", u"Second", u"第二点", u"Third", u"Fourth"}) {
        const QTextDocument* shown = canvas->LayoutOf(Document().MainStory(), PositionOf(text));
        ASSERT_NE(shown, nullptr);
        numbers.push_back(shown->toPlainText().section(QLatin1Char('.'), 0, 0));
    }
    EXPECT_EQ(numbers, (std::vector<QString>{"1", "2", "3", "4", "5"}));
}

}  // namespace
}  // namespace zudu::word_view::testing
