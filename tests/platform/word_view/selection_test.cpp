// Selecting with the mouse and the keys makes the engine's Selection, and a selection the program
// makes shows in the view.

#include <QApplication>
#include <QTest>

#include "platform/word/document.h"
#include "platform/word_view/document_canvas.h"
#include "platform/word_view/word_view.h"
#include "tests/platform/word_view/support/view_fixture.h"

namespace zudu::word_view::testing {
namespace {

TEST_F(ViewTest, DraggingOverAWordSelectsItInTheEngine) {
    OpenFixture("made-cell-content-control.docx");
    std::size_t bank = PositionOf(u"bank");
    Drag(PointOf(bank), PointOf(bank + 3, true));
    EXPECT_EQ(Selection().Text(), u"bank");
    EXPECT_EQ(Selection().Start(), static_cast<long>(bank));
    // Shift-click moves the far end and keeps the near one.
    Click(PointOf(PositionOf(u"open") + 3, true), Qt::ShiftModifier);
    EXPECT_EQ(Selection().Text(), u"bank is open");
}

TEST_F(ViewTest, DoubleClickSelectsTheWordAndTheSpaceAfterIt) {
    OpenFixture("made-cell-content-control.docx");
    QTest::mouseDClick(view_->canvas()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       PointOf(PositionOf(u"bank") + 1));
    EXPECT_EQ(Selection().Text(), u"bank ");
}

TEST_F(ViewTest, KeysMoveAndExtendTheEngineSelection) {
    OpenFixture("made-cell-content-control.docx");
    struct Case {
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
        std::u16string selected;
    };
    const std::vector<Case> cases = {
        {{{Qt::Key_Home, Qt::NoModifier},
          {Qt::Key_Right, Qt::ShiftModifier},
          {Qt::Key_Right, Qt::ShiftModifier},
          {Qt::Key_Right, Qt::ShiftModifier}},
         u"The"},
        {{{Qt::Key_End, Qt::ShiftModifier}}, u"The bank is open."},
        {{{Qt::Key_End, Qt::NoModifier}, {Qt::Key_Left, Qt::ShiftModifier}}, u"."},
        {{{Qt::Key_Home, Qt::NoModifier}, {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier}},
         u"The "},
        {{{Qt::Key_Home, Qt::NoModifier}, {Qt::Key_Down, Qt::ShiftModifier}},
         u"The bank is open.\r"},
        {{{Qt::Key_A, Qt::ControlModifier}}, std::u16string(Document().MainStory().text())},
    };
    for (const Case& c : cases) {
        Click(PointOf(0));
        for (const auto& [key, modifiers] : c.keys) {
            Key(key, modifiers);
        }
        EXPECT_EQ(Selection().Text(), c.selected) << "case ending in " << c.keys.back().first;
    }
}

TEST_F(ViewTest, ASelectionAcrossTableCellsAndHiddenNotesCoversWhatLiesBetween) {
    OpenFixture("made-cell-content-control.docx");
    // Across the two cells of the table: from "one" in the first into "two" in the second.
    std::size_t one = PositionOf(u"one");
    std::size_t two = PositionOf(u"two");
    Drag(PointOf(one), PointOf(two + 2, true));
    EXPECT_EQ(Selection().Start(), static_cast<long>(one));
    EXPECT_EQ(Selection().End(), static_cast<long>(two + 3));
    EXPECT_EQ(Selection().Text(), u"one\r\abank two");

    // Across a note that is not shown: the selection takes it in, as Word's does.
    std::size_t bank = PositionOf(u"bank");
    std::size_t note = Annotate(bank, bank + 4, u"银行");
    ASSERT_FALSE(Document().ActiveWindow().View().ShowHiddenText());
    std::size_t is = PositionOf(u" is open");
    Drag(PointOf(bank), PointOf(is + 2, true));
    EXPECT_EQ(Selection().Start(), static_cast<long>(bank));
    EXPECT_EQ(Selection().End(), static_cast<long>(is + 3));
    // Read as Word reads it while the note is not shown.
    EXPECT_EQ(Selection().Text(), u"bank is");
    EXPECT_EQ(note, bank + 4);
}

TEST_F(ViewTest, KeysStepOverNotesThatAreNotShown) {
    OpenFixture("made-cell-content-control.docx");
    const std::size_t bank = PositionOf(u"bank");
    Annotate(bank, bank + 4, u"银行");
    Click(PointOf(bank));
    for (int i = 0; i < 5; ++i) {
        Key(Qt::Key_Right, Qt::ShiftModifier);
    }
    EXPECT_EQ(Selection().End(), static_cast<long>(bank + 4 + 4 + 1));
    EXPECT_EQ(Selection().Text(), u"bank ");
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Selection().Text(), u"ban");
    // Shown, the note takes its key presses like any text.
    Document().ActiveWindow().View().SetShowHiddenText(true);
    Click(PointOf(bank + 3));
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Selection().Text(), u"k(");
}

TEST_F(ViewTest, SelectingInATextBoxSelectsInItsOwnStory) {
    OpenFixture("mammoth-text-box.docx");
    word::Range box = Document().Shapes().Item(1).TextFrame().TextRange();
    const std::u16string text = box.Text();
    ASSERT_EQ(text.substr(0, 5), u"Datum");
    DocumentCanvas* canvas = view_->canvas();
    const QRect first = canvas->CharacterRect(*box.story(), 0);
    const QRect fifth = canvas->CharacterRect(*box.story(), 4);
    Drag(QPoint(first.left() + 1, first.center().y()), QPoint(fifth.right(), fifth.center().y()));
    EXPECT_EQ(Selection().story(), box.story());
    EXPECT_EQ(Selection().Text(), u"Datum");
}

TEST_F(ViewTest, ASelectionMadeByTheProgramShowsAndComesIntoView) {
    Open(LongDocument(300));
    const std::size_t far = PositionOf(u"Paragraph 250 ");
    EXPECT_EQ(view_->canvas()->ScrollTop(), 0);
    Document().Range(static_cast<long>(far), static_cast<long>(far + 9)).Select();
    Settle();
    EXPECT_GT(view_->canvas()->ScrollTop(), 0);
    QRect shown = view_->canvas()->CharacterRect(Document().MainStory(), far);
    EXPECT_TRUE(view_->canvas()->viewport()->rect().contains(shown)) << shown.y();
    // It is drawn as selected: the highlight colour stands behind the word.
    QImage image = Screenshot("program-selection");
    QPoint inView = view_->canvas()->viewport()->mapTo(view_, shown.center());
    QColor highlight = view_->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(MainColour(image, QRect(inView - QPoint(2, 2), QSize(5, 5))).rgb() & 0xFFFFFF,
              highlight.rgb() & 0xFFFFFF);
}

}  // namespace
}  // namespace zudu::word_view::testing
