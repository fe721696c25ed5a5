// The view as a window: shown with the application under Word's caption, found by it, closed by
// Quit, scrolled and zoomed; text and web page files show in it as well.

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "platform/win/windows.h"
#include "platform/word/document.h"
#include "platform/word_view/document_canvas.h"
#include "platform/word_view/word_view.h"
#include "tests/platform/word_view/support/view_fixture.h"

namespace zudu::word_view::testing {
namespace {

void Wheel(QWidget* target, int steps, Qt::KeyboardModifiers modifiers) {
    QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

TEST_F(ViewTest, ShowingTheApplicationMakesAWindowFoundByWordsCaption) {
    Open(folder_.CopyFixture("mammoth-tables.docx", "样本 sample.docx"));
    const QString caption = QStringLiteral("样本 sample.docx - Microsoft Word");
    EXPECT_TRUE(view_->isWindow());
    EXPECT_EQ(view_->windowTitle(), caption);
    EXPECT_EQ(FindWordView(caption), view_);
    // Other programs (and the main window's embedding) find it through the X server.
    win::WindowHandle found = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        found = win::FindWindowByCaption(caption.toStdString());
        return found != 0;
    }));
    EXPECT_EQ(found, view_->winId());

    QPointer<WordView> view = view_;
    application_->Quit(false);
    QApplication::processEvents();
    EXPECT_FALSE(view->isVisible());
    application_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
    EXPECT_EQ(FindWordView(caption), nullptr);
}

// What the main window does with it: found by its caption through the X server, made the child of
// a panel and sized to it, it goes on drawing the document there.
TEST_F(ViewTest, EmbeddedInAnotherWindowByCaptionItGoesOnDrawing) {
    OpenFixture("made-cell-content-control.docx");
    QWidget panel;
    panel.resize(640, 480);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const std::string caption = view_->windowTitle().toStdString();
    win::WindowHandle found = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (found = win::FindWindowByCaption(caption)) != 0; }));
    ASSERT_TRUE(win::RemoveWindowDecorations(found));
    ASSERT_TRUE(win::SetWindowParent(found, panel.winId()));
    ASSERT_TRUE(win::MoveWindow(found, 0, 0, panel.width(), panel.height()));
    Type(QStringLiteral("x"));
    Settle();
    // The panel shows the document's text (dark pixels on white) where the view now lies, once
    // the X server has drawn the view in its new place.
    QImage shot;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shot = panel.screen()->grabWindow(panel.winId()).toImage();
        return MainColour(shot, QRect(0, 0, 200, 60)).isValid();
    }));
    shot.save(QStringLiteral(ZUDU_TEST_BINARY_DIR "/screenshots/embedded.png"));
    EXPECT_EQ(Document().MainStory().text().substr(0, 4), u"xThe");
}

TEST_F(ViewTest, EveryApplicationGetsItsViewOnceViewsAreInstalled) {
    InstallWordViews();
    word::Application application;
    word::SetApplicationStartHook(nullptr);
    application.Documents().Open(folder_.CopyFixture("pydocx-test.docx"));
    application.SetVisible(true);
    WordView* view = FindWordView(QStringLiteral("pydocx-test.docx - Microsoft Word"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->application(), &application);
}

TEST_F(ViewTest, TheWheelScrollsAndControlWheelZooms) {
    Open(LongDocument(200));
    DocumentCanvas* canvas = view_->canvas();
    Wheel(canvas->viewport(), -3, Qt::NoModifier);
    Settle();
    EXPECT_GT(canvas->ScrollTop(), 0);

    const QRect before = canvas->CharacterRect(Document().MainStory(), PositionOf(u"Paragraph 1 "));
    Wheel(canvas->viewport(), 2, Qt::ControlModifier);
    Settle();
    EXPECT_GT(canvas->zoom(), 1.0);
    const QRect after = canvas->CharacterRect(Document().MainStory(), PositionOf(u"Paragraph 1 "));
    EXPECT_GT(after.height(), before.height());

    // The scroll bar reaches the end of the document.
    canvas->verticalScrollBar()->setValue(canvas->verticalScrollBar()->maximum());
    Settle();
    // and stays there while the blocks at the end get their true heights (a height measured
    // in fractions of a pixel may leave the bar a pixel short of its end).
    EXPECT_GE(canvas->verticalScrollBar()->value(), canvas->verticalScrollBar()->maximum() - 1);
    const std::size_t last = PositionOf(u"Paragraph 200 ");
    EXPECT_TRUE(
        canvas->viewport()->rect().intersects(canvas->CharacterRect(Document().MainStory(), last)));
    Screenshot("zoomed-end");
}

TEST_F(ViewTest, TextAndWebPageFilesShowAndSelectLikeDocuments) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"notes.txt", "The bank is open.\r\n\xE9\x93\xB6\xE8\xA1\x8C\xE5\xBC\x80\xE9\x97\xA8.\r\n"},
        {"page.htm",
         "<html><body><p>The bank is open.</p><p>\xE9\x93\xB6\xE8\xA1\x8C</p></body></html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(folder_.Write(c.name, c.bytes));
        std::size_t bank = PositionOf(u"bank");
        Drag(PointOf(bank), PointOf(bank + 3, true));
        EXPECT_EQ(Selection().Text(), u"bank");
        Screenshot(std::string("text-file-") + c.name);
        application_.reset();
    }
}

}  // namespace
}  // namespace zudu::word_view::testing
