// Typing, deleting and pasting go through the engine's Selection while the document is not
// protected, so that a save keeps them; while it is protected nothing changes.

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "platform/text/utf8.h"
#include "platform/word/document.h"
#include "platform/word_view/document_canvas.h"
#include "platform/word_view/word_view.h"
#include "tests/platform/word_view/support/view_fixture.h"

namespace zudu::word_view::testing {
namespace {

struct Edit {
    const char* name;
    // Done with the insertion point after "The ".
    std::function<void(ViewTest&)> keys;
    const char* firstParagraph;  // as python-docx reads the saved file
    const char* secondParagraph;
};

class EditingTest : public ViewTest {
  protected:
    void PlaceAfterThe() {
        Click(PointOf(PositionOf(u"bank")));
        ASSERT_EQ(Selection().Start(), 4);
    }
    nlohmann::json SavedParagraphs() {
        Document().Save();
        return word::testing::ReadWithPythonDocx(Document().FullName())["paragraphs"];
    }
};

TEST_F(EditingTest, EditsWhileUnprotectedReachTheSavedFile) {
    const std::vector<Edit> edits = {
        {"typing", [](ViewTest& t) { t.Type(QStringLiteral("big ")); }, "The big bank is open.",
         "After the table."},
        {"typing Chinese", [](ViewTest& t) { t.Type(QStringLiteral("大")); }, "The 大bank is open.",
         "After the table."},
        {"backspace", [](ViewTest& t) { t.Key(Qt::Key_Backspace); }, "Thebank is open.",
         "After the table."},
        {"delete", [](ViewTest& t) { t.Key(Qt::Key_Delete); }, "The ank is open.",
         "After the table."},
        {"enter", [](ViewTest& t) { t.Key(Qt::Key_Return); }, "The ", "bank is open."},
        {"paste",
         [](ViewTest& t) {
             QApplication::clipboard()->setText(QStringLiteral("river "));
             t.Key(Qt::Key_V, Qt::ControlModifier);
         },
         "The river bank is open.", "After the table."},
        {"typing over a selection",
         [](ViewTest& t) {
             t.Key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
             t.Type(QStringLiteral("shore "));
         },
         "The shore is open.", "After the table."},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        OpenFixture("made-cell-content-control.docx");
        PlaceAfterThe();
        edit.keys(*this);
        Settle();
        nlohmann::json paragraphs = SavedParagraphs();
        EXPECT_EQ(paragraphs[0]["text"], edit.firstParagraph);
        EXPECT_EQ(paragraphs[1]["text"], edit.secondParagraph);
        EXPECT_TRUE(view_->StatusText().isEmpty());
        application_.reset();
    }
}

TEST_F(EditingTest, TypedTextShowsAtOnce) {
    OpenFixture("made-cell-content-control.docx");
    PlaceAfterThe();
    Type(QStringLiteral("wide "));
    // The next frame shows it where it was typed, with the caret behind it.
    QRect typed = view_->canvas()->CharacterRect(Document().MainStory(), 4);
    QRect bank = view_->canvas()->CharacterRect(Document().MainStory(), PositionOf(u"bank"));
    EXPECT_GT(bank.left(), typed.right());
    EXPECT_EQ(Selection().Start(), 9);
    // An input method opens its candidates beside the caret.
    QWidget* canvas = view_->canvas();
    QRect caret = canvas->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(caret.left(),
              view_->canvas()->viewport()->mapTo(view_->canvas(), bank.topLeft()).x());
    EXPECT_EQ(Document().MainStory().text().substr(0, 14), u"The wide bank ");
}

TEST_F(EditingTest, EditsWhileProtectedChangeNothingAndSaySo) {
    OpenFixture("made-cell-content-control.docx");
    Document().Protect(word::wdAllowOnlyReading, false, u"plom4096");
    const std::u16string before(Document().MainStory().text());
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"typing", [&] { Type(QStringLiteral("x")); }},
        {"backspace", [&] { Key(Qt::Key_Backspace); }},
        {"delete", [&] { Key(Qt::Key_Delete); }},
        {"enter", [&] { Key(Qt::Key_Return); }},
        {"paste",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("river "));
             Key(Qt::Key_V, Qt::ControlModifier);
         }},
        {"cut", [&] { Key(Qt::Key_X, Qt::ControlModifier); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        PlaceAfterThe();
        Key(Qt::Key_Right, Qt::ShiftModifier);
        view_->canvas()->statusText(QString());
        edit();
        EXPECT_EQ(Document().MainStory().text(), before);
        EXPECT_EQ(view_->StatusText(), QStringLiteral("所选内容已被锁定，不允许进行此项修改。"));
    }
    // Selecting still works: that is what the look-up needs.
    Drag(PointOf(PositionOf(u"bank")), PointOf(PositionOf(u"bank") + 3, true));
    EXPECT_EQ(Selection().Text(), u"bank");
}

TEST_F(EditingTest, CopyPutsTheSelectedTextOnTheClipboard) {
    OpenFixture("made-cell-content-control.docx");
    Drag(PointOf(PositionOf(u"bank")), PointOf(PositionOf(u"bank") + 3, true));
    Key(Qt::Key_C, Qt::ControlModifier);
    // Taking the X selection is a round trip to the server.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QApplication::clipboard()->text() == QStringLiteral("bank"); }));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bank"));
}

}  // namespace
}  // namespace zudu::word_view::testing
