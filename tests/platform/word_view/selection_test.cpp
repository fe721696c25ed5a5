// Selecting with the mouse and the keys makes the engine's Selection.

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
    Screenshot("cell-content-control");
    std::size_t bank = PositionOf(u"bank");
    Drag(PointOf(bank), PointOf(bank + 3, true));
    EXPECT_EQ(Selection().Text(), u"bank");
    EXPECT_EQ(Selection().Start(), static_cast<long>(bank));
}

}  // namespace
}  // namespace zudu::word_view::testing
