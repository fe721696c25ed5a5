// A highlight in the embedded PDF viewer starts a look-up of the highlighted text: the capture
// library reports the new owner of the PRIMARY selection to the window, which reads the text and
// asks only when the viewer is the window the user works in.

#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <fstream>

#include "foundation/shared_state.h"
#include "lookup/capture_loader.h"
#include "tests/ui/support/lookup_window_fixture.h"
#include "tests/ui/support/qt_environment.h"
#include "tests/viewer/support/tiny_pdf.h"
#include "ui/main_window/current_document.h"

// Xlib's macros (Bool, Status) clash with Qt's headers, so it comes last.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include "tests/capture/support/x_test_peers.h"

namespace zudu::testing {
namespace {

namespace fs = std::filesystem;

// The tests own PRIMARY and move the focus: another program's highlight would be read too.
[[maybe_unused]] const bool kOnOwnDisplay = RunOnOwnDisplay("HighlightCaptureTest");

// Counts the highlight messages that reach this program. The window handles each message in the
// same dispatch that counts it, so once the count has grown the window has answered it: a test
// that expects nothing of a highlight waits for its message first.
class HighlightMessages : public QAbstractNativeEventFilter {
  public:
    explicit HighlightMessages(std::uint32_t message) : message_(message) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~HighlightMessages() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    HighlightMessages(const HighlightMessages&) = delete;
    HighlightMessages& operator=(const HighlightMessages&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || message == nullptr)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
            static_cast<const xcb_client_message_event_t*>(message)->type == message_)
            ++count_;
        return false;
    }

    // Waits until one more message than `seen` has been handled.
    bool WaitForOneAfter(int seen) {
        return QTest::qWaitFor([&] { return count_ > seen; }, 20000);
    }
    int Count() const { return count_; }

  private:
    std::uint32_t message_;
    int count_ = 0;
};

class HighlightCaptureTest : public LookupWindowTest {
  protected:
    void SetUp() override {
        LookupWindowTest::SetUp();
        if (IsSkipped())
            return;
        PrepareForPdfHighlights();
        const fs::path pdf = scratch_.File(std::to_string(::getpid()) + " highlight.pdf");
        std::ofstream(pdf, std::ios::binary) << TinyPdf({"A river bank", "in a PDF page"});
        TFrmMain& window = Window();
        AnswerNextFileDialog(QString::fromStdString(pdf.string()));
        QTest::mouseClick(window.btn_OpenFile, Qt::LeftButton);
        ASSERT_TRUE(InPdfMode());
        ASSERT_TRUE(window.Timer4->isActive());
    }

    // Gives the keyboard focus to the window, as a click into it would.
    static void Focus(unsigned long window) {
        Display* display = XOpenDisplay(nullptr);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
        XCloseDisplay(display);
    }

    // Highlights the text in the viewer until the query box holds `expected`. Other programs on
    // the same display may take the focus or the selection meanwhile, so it tries again a few
    // times.
    bool HighlightInViewer(const std::string& bytes, SelectionOwner::Format format,
                           const QString& expected) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            Focus(CurrentFile()->FViewerWnd);
            SelectionOwner highlight(bytes, format);
            if (QTest::qWaitFor([&] { return Window().Me_Src->toPlainText() == expected; }, 20000))
                return true;
        }
        return false;
    }
};

TEST_F(HighlightCaptureTest, AHighlightInTheViewerIsLookedUp) {
    ASSERT_TRUE(HighlightInViewer("  river bank \n", SelectionOwner::Format::Utf8,
                                  QStringLiteral("river bank")));
    ASSERT_TRUE(WaitForLookupEnd());
    // The worker's last answers reach the pane through the event queue.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return PaneText(*Window().rve_e).find("谷歌：river bank") != std::string::npos;
    })) << PaneText(*Window().rve_e);

    // A megabyte of highlighted text, handed over in pieces, is asked for as a whole.
    const std::string huge(1 << 20, 'x');
    ASSERT_TRUE(HighlightInViewer(huge, SelectionOwner::Format::Utf8Incremental,
                                  QString::fromStdString(huge)));
    // Every engine is asked about the whole megabyte.
    ASSERT_TRUE(WaitForLookupEnd(60000));
}

TEST_F(HighlightCaptureTest, AHighlightElsewhereOrInWordModeStartsNothing) {
    TFrmMain& window = Window();
    HighlightMessages messages(window.HighlightCaptureMsg);
    window.Me_Src->setPlainText(QStringLiteral("before"));
    Focus(window.winId());
    {
        const int seen = messages.Count();
        SelectionOwner highlight("elsewhere");
        ASSERT_TRUE(messages.WaitForOneAfter(seen));
    }
    EXPECT_EQ(window.Me_Src->toPlainText(), QStringLiteral("before"));
    EXPECT_TRUE(LookupThreads.empty());

    // An empty highlight in the viewer, and a message whose highlighting window has gone.
    Focus(CurrentFile()->FViewerWnd);
    {
        const int seen = messages.Count();
        SelectionOwner highlight("");
        ASSERT_TRUE(messages.WaitForOneAfter(seen));
    }
    window.WndProc({window.HighlightCaptureMsg, 0x20000000, 0});
    // Another kind of highlight in the message's top bits.
    window.WndProc({window.HighlightCaptureMsg, 0x10000000, 0});
    EXPECT_EQ(window.Me_Src->toPlainText(), QStringLiteral("before"));
    EXPECT_TRUE(LookupThreads.empty());
    // Word mode: Timer4 is off and highlights are not read.
    QTest::mouseClick(window.btn_NewDoc, Qt::LeftButton);
    ASSERT_TRUE(InWordMode());
    window.Timer4->stop();
    Focus(window.winId());
    {
        const int seen = messages.Count();
        SelectionOwner highlight("word mode");
        ASSERT_TRUE(messages.WaitForOneAfter(seen));
    }
    EXPECT_EQ(window.Me_Src->toPlainText(), QStringLiteral("before"));
    EXPECT_TRUE(LookupThreads.empty());
}

TEST_F(HighlightCaptureTest, TheMouseHookMessageSwitchesMouseCaptureOffUntilTimer4) {
    TFrmMain& window = Window();
    ASSERT_NE(CaptureLibraryHandle, nullptr);
    MouseEnableCap(1);
    window.WndProc({window.MouseHookCaptureMsg, 10, 10});
    EXPECT_EQ(MouseEnableCap(0), 0);  // off: the answer is the state it had
    EXPECT_EQ(GetWordEnableCap(0), 0);
    window.Timer4Timer();
    EXPECT_EQ(MouseEnableCap(1), 1);
}

}  // namespace
}  // namespace zudu::testing
