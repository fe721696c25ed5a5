// A PDF document on a desktop with a window manager, as a translator reads one: a drag over the
// text in the embedded viewer starts a look-up, a PDF opened over another is shown, and the open
// dialog leaves nothing of itself over the document.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <fstream>

#include "foundation/shared_state.h"
#include "platform/win/foreground_window.h"
#include "platform/win/windows.h"
#include "tests/ui/support/lookup_window_fixture.h"
#include "tests/ui/support/qt_environment.h"
#include "tests/viewer/support/tiny_pdf.h"
#include "tests/viewer/support/x_input.h"
#include "ui/main_window/current_document.h"

// Xlib's macros (Bool, Status) clash with Qt's headers, so it comes last.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "tests/capture/support/x_test_peers.h"

namespace zudu::testing {
namespace {

namespace fs = std::filesystem;

[[maybe_unused]] const bool kOnOwnDesktop = RunOnOwnDesktop("PdfOnDesktopTest");

// What the X server says of a window, asked on a connection of the test's own after this
// program's requests have all been carried out.
struct WindowOnScreen {
    bool viewable = false;
    bool insideMainWindow = false;
};

class PdfOnDesktopTest : public LookupWindowTest {
  protected:
    void SetUp() override {
        LookupWindowTest::SetUp();
        if (IsSkipped())
            return;
        PrepareForPdfHighlights();
    }

    fs::path MakePdf(const std::string& name, const std::vector<std::string>& lines) {
        const fs::path pdf = scratch_.File(name);
        std::ofstream(pdf, std::ios::binary) << TinyPdf(lines);
        return pdf;
    }

    // Runs what the open left for the event loop (the release of the window it replaced among
    // it) and waits until the X server has carried out every request of this program.
    static void LetTheOpenFinish() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        Display* display = XOpenDisplay(nullptr);
        XSync(display, False);
        XCloseDisplay(display);
        // A round trip of the window's own connection: its requests are then done too.
        QGuiApplication::sync();
    }

    WindowOnScreen Examine(win::WindowHandle window) {
        WindowOnScreen result;
        Display* display = XOpenDisplay(nullptr);
        XWindowAttributes attributes;
        if (window != 0 && XGetWindowAttributes(display, window, &attributes) != 0) {
            result.viewable = attributes.map_state == IsViewable;
            const auto mainWindow = static_cast<::Window>(Window().winId());
            for (::Window current = window; current != 0 && !result.insideMainWindow;) {
                ::Window root = 0;
                ::Window parent = 0;
                ::Window* children = nullptr;
                unsigned int count = 0;
                if (XQueryTree(display, current, &root, &parent, &children, &count) == 0)
                    break;
                if (children != nullptr)
                    XFree(children);
                result.insideMainWindow = parent == mainWindow;
                current = parent == root ? 0 : parent;
            }
        }
        XCloseDisplay(display);
        return result;
    }

    // The viewer of the open PDF is shown inside the main window's document panel.
    void ExpectViewerShown(const char* when) {
        ASSERT_TRUE(InPdfMode()) << when;
        const win::WindowHandle viewer = CurrentFile()->FViewerWnd;
        ASSERT_NE(viewer, 0u) << when;
        EXPECT_EQ(Window().FEmbeddedWnd, viewer) << when;
        LetTheOpenFinish();
        const WindowOnScreen onScreen = Examine(viewer);
        EXPECT_TRUE(onScreen.viewable) << when;
        EXPECT_TRUE(onScreen.insideMainWindow) << when;
    }
};

TEST_F(PdfOnDesktopTest, APdfOpenedOverAnotherIsShownInThePanel) {
    const fs::path first = MakePdf("first.pdf", {"The first PDF"});
    const fs::path second = MakePdf("second.pdf", {"The second PDF"});
    Window();
    // A Word document first, as a translator's session begins.
    OpenLockedDocument({"A Word paragraph."});
    struct Step {
        const fs::path* pdf;
        const char* when;
    };
    const Step steps[] = {{&first, "a PDF over a Word document"},
                          {&second, "another PDF over a PDF"},
                          {&second, "the same PDF again"},
                          {&first, "the first PDF once more"}};
    for (const Step& step : steps) {
        Open(*step.pdf);
        ExpectViewerShown(step.when);
    }
    SaveScreenshot("main_window_pdf_over_pdf");
}

TEST_F(PdfOnDesktopTest, ADragOverTheTextInTheViewerStartsALookUp) {
    TFrmMain& window = Window();
    Open(MakePdf("river.pdf", {"A river bank", "in a PDF page"}));
    ExpectViewerShown("the PDF opened");
    const win::WindowHandle viewer = CurrentFile()->FViewerWnd;
    // The user works in the main window first, as after the open command.
    QTest::mouseClick(window.Me_Src, Qt::LeftButton);

    // Drags as the user does, from inside the page's margin over its two lines at the top, and
    // only once: the viewer is shown in the panel by now, and a drag it missed would be one the
    // user made in vain.
    const auto size = SizeOfWindow(viewer);
    ASSERT_TRUE(size.has_value());
    DragInWindow(viewer, 40, 40, size->width * 3 / 4, size->height / 4);
    const bool lookedUp = QTest::qWaitFor(
        [&] { return window.Me_Src->toPlainText().contains(QStringLiteral("river bank")); }, 20000);
    ASSERT_TRUE(lookedUp) << window.Me_Src->toPlainText().toStdString();
    EXPECT_EQ(win::ForegroundWindow(), viewer);
    ASSERT_TRUE(WaitForLookupEnd());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return PaneText(*window.rve_e).find("谷歌：") != std::string::npos;
    })) << PaneText(*window.rve_e);
    SaveScreenshot("main_window_pdf_highlight");

    // A click back into the query box gives the keyboard to the main window again.
    const QPoint box = window.Me_Src->mapToGlobal(window.Me_Src->rect().center());
    PointerHand hand;
    hand.MoveTo(box.x(), box.y());
    hand.Press();
    hand.Release();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return QGuiApplication::focusWindow() == window.windowHandle() &&
               QApplication::focusWidget() == window.Me_Src;
    }));
    EXPECT_EQ(win::ForegroundWindow(), static_cast<win::WindowHandle>(window.winId()));
}

TEST_F(PdfOnDesktopTest, TheCompletionListGoesWithTheOpenDialog) {
    TFrmMain& window = Window();
    const fs::path pdf = MakePdf("typed.pdf", {"A typed path"});
    // The user types the path into the dialog's name box on the keyboard, the completion list
    // opening under it, and presses Enter.
    bool listShown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* nameBox = dialog != nullptr
                            ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                            : nullptr;
        if (nameBox == nullptr || nameBox->completer() == nullptr ||
            !QTest::qWaitForWindowActive(dialog)) {
            ADD_FAILURE() << "no open dialog in front with a name box and its completion";
            if (dialog != nullptr)
                dialog->reject();
            return;
        }
        KeyboardHand keyboard;
        // Qt calls the dialog active before the window manager has given it the X focus; keys
        // typed in between would reach the main window.
        if (!QTest::qWaitFor([&] { return keyboard.FocusWindow() == dialog->winId(); }))
            ADD_FAILURE() << "the dialog never got the keyboard";
        // One key at a time, each waited for: the completion list opens and moves while the
        // path is typed.
        for (const char c : pdf.string()) {
            const qsizetype before = nameBox->text().size();
            keyboard.Type(std::string(1, c));
            if (!QTest::qWaitFor([&] { return nameBox->text().size() > before; })) {
                ADD_FAILURE() << "the name box did not take '" << c << "'";
                break;
            }
        }
        const QString typed = QString::fromStdString(pdf.filename().string());
        listShown = QTest::qWaitFor([&] {
            return nameBox->text().endsWith(typed) && nameBox->completer()->popup()->isVisible();
        });
        // A path the dialog does not find makes it say so in a box of its own, which would hold
        // the test: the box is answered and the failure told.
        QTimer boxWatch;
        QObject::connect(&boxWatch, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the dialog said: " << box->text().toStdString() << " for "
                              << nameBox->text().toStdString();
                box->reject();
            }
        });
        boxWatch.start(100);
        keyboard.Tap(XK_Return);
        if (!QTest::qWaitFor([&] { return !dialog->isVisible(); })) {
            ADD_FAILURE() << "Enter did not open the typed path " << nameBox->text().toStdString();
            dialog->reject();
        }
    });
    QTest::mouseClick(window.btn_OpenFile, Qt::LeftButton);
    EXPECT_TRUE(listShown) << "the completion list never opened";
    ExpectViewerShown("the typed PDF");
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(widget->isVisible() && widget->windowType() == Qt::Popup)
            << widget->metaObject()->className() << " stays over the document";
    }
    SaveScreenshot("main_window_pdf_after_typed_path");
}

}  // namespace
}  // namespace zudu::testing
