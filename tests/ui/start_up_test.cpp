// The program's start: one instance at a time, and the main window's state once it has started.

#include <gtest/gtest.h>
#include <httplib.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "documents/working_folder.h"
#include "foundation/lab_table.h"
#include "foundation/shared_state.h"
#include "platform/win/instance_mutex.h"
#include "platform/word/application.h"
#include "server/file_manage.h"
#include "tests/ui/support/click_link.h"
#include "tests/ui/support/main_window_fixture.h"
#include "ui/main_window/current_document.h"
#include "ui/program/program_entry.h"
#include "ui/widgets/advert_view.h"

namespace zudu::testing {
namespace {

namespace fs = std::filesystem;

// XDG_RUNTIME_DIR is set before the test's own InstanceMutex is made and is cleared only after
// RunProgram returns. Both the holder made here and the program's check therefore run under the
// same scratch runtime folder.
TEST_F(MainWindowTest, ASecondInstanceOnlySaysThatTheFirstRuns) {
    const fs::path runtime = scratch_.File("runtime");
    fs::create_directories(runtime);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    win::InstanceMutex first(kApplicationTitle);
    // If another holder already existed, the test would be measuring someone else's instance, so
    // it stops here.
    ASSERT_FALSE(first.AlreadyExists());

    // BoxesOf returns only the boxes shown during RunProgram. RunProgram still returns 0 when it
    // declines to start, and FrmMain and CurrentDocument staying null show that no window or
    // document was made.
    const auto boxes = BoxesOf([] { EXPECT_EQ(RunProgram(*qApp), 0); });
    unsetenv("XDG_RUNTIME_DIR");

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"注意！程序已在运行！");
    EXPECT_EQ(boxes[0].caption, u"zudu工具");
    EXPECT_EQ(boxes[0].flags, win::MB_ICONWARNING);
    EXPECT_EQ(FrmMain, nullptr);
    EXPECT_EQ(CurrentDocument, nullptr);
}

// An earlier run's leftovers are a lab entry, a file under file/ and a config.ini with ver=2.5.
// Start-up must clear the first two and show the version in status panel 1.
TEST_F(MainWindowTest, StartsUnlockedWithTheSampleAndEmptiesWhatAnEarlierRunLeft) {
    InsertLabEntry(u"left", u"over", u"");
    programFolder_->WriteFile("file/left-over.docx", "x");
    programFolder_->WriteFile("config.ini", "[cfg]\r\nver=2.5\r\n");

    // Window() constructs and shows the form, so all the start-up work checked below happens
    // inside this call.
    TFrmMain& window = Window();

    EXPECT_FALSE(fs::exists(programFolder_->File("file/left-over.docx")));
    EXPECT_TRUE(fs::exists(programFolder_->File("file/Test_Lorvan.doc")));
    EXPECT_EQ(FindLabEntry(u"left", true), -1);
    // This is an ASSERT because the lines after it dereference CurrentFile()->FWordApp.
    ASSERT_TRUE(InWordMode());
    EXPECT_EQ(CurrentFile()->FFileName, u"Test_Lorvan.doc");
    EXPECT_TRUE(DocumentHasText());
    EXPECT_EQ(CurrentFile()->FWordApp->ActiveDocument().ProtectionType(), word::wdNoProtection);
    EXPECT_EQ(window.btn_lock->text(), QStringLiteral("锁定"));
    EXPECT_FALSE(SelectionPolling);
    EXPECT_FALSE(FullyTranslated);
    EXPECT_EQ(window.btn_copyRead->text(), QStringLiteral("开始阅读"));
    EXPECT_EQ(window.StatusPanel(1), QStringLiteral("2.5"));
    EXPECT_TRUE(window.StatusPanel(2).isEmpty());
    // The sizing timer runs; its tick comes with a size change of the panel, and seldom besides.
    EXPECT_TRUE(window.Timer3->isActive());
    EXPECT_GE(window.Timer3->interval(), 500);
    // webYahoo is given a 40x30 size first. A 0x0 size afterwards can then only come from the
    // panel's resize handling, and the expectation is checked right after the resize, without a
    // timer tick.
    window.webYahoo->setGeometry(1, 0, 40, 30);
    window.Panel1->resize(window.Panel1->width() - 10, window.Panel1->height());
    EXPECT_EQ(window.webYahoo->size(), QSize(0, 0));
    // [guanggao] url is missing: the local page of the program folder.
    EXPECT_EQ(window.web_guanggao->Address().toStdString(),
              programFolder_->File("Expand/ad.htm").string());
    // Finding the sample text shows that the local page was actually loaded, not only addressed.
    EXPECT_TRUE(window.web_guanggao->toPlainText().contains(QStringLiteral("Lorvane")));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("zudu"));
    ASSERT_NE(FileManager, nullptr);
    // The address comparison shows the window uses the file manager's own data set, not one of its
    // own.
    EXPECT_EQ(window.ds_file, &FileManager->GetDataSet());
}

// This config.ini has no [cfg] section at all. Its only key is an empty guanggao url, so there is
// no version to show.
TEST_F(MainWindowTest, FormShowLeavesTheVersionPanelEmptyWithoutAVersion) {
    programFolder_->WriteFile("config.ini", "[guanggao]\r\nurl=\r\n");
    EXPECT_TRUE(Window().StatusPanel(1).isEmpty());
}

TEST_F(MainWindowTest, TheAdvertisementComesFromTheConfiguredAddressWithoutHoldingTheWindow) {
    httplib::Server server;
    // The page is held back until the test has seen the window up without it.
    std::promise<void> windowUp;
    std::shared_future<void> pageMayGo = windowUp.get_future().share();
    // The future is captured by value as a shared_future, because the server's handler must be
    // copyable and a plain future is not. The handler blocks for up to 10 s, so the page cannot
    // arrive while the window is being built.
    server.Get("/strip", [pageMayGo](const httplib::Request&, httplib::Response& response) {
        pageMayGo.wait_for(std::chrono::seconds(10));
        response.set_content("<html><body>新书推荐 from the web</body></html>",
                             "text/html; charset=utf-8");
    });
    // An ephemeral port on loopback keeps parallel runs from colliding.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/strip";
    programFolder_->WriteFile("config.ini", "[guanggao]\r\nurl=" + address + "\r\n");

    TFrmMain& window = Window();
    EXPECT_EQ(window.web_guanggao->Address().toStdString(), address);
    // The page has not been served yet. The window must be up with only the address set, which
    // shows that loading does not block Window().
    EXPECT_FALSE(window.web_guanggao->toPlainText().contains(QStringLiteral("新书推荐")));
    windowUp.set_value();
    // qWaitFor pumps events for up to 5000 ms, which lets the view receive the now-released reply.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return window.web_guanggao->toPlainText().contains(
                QStringLiteral("新书推荐 from the web"));
        },
        5000));

    // stop() must come before join(), or listen_after_bind never returns and the join hangs.
    server.stop();
    serving.join();
}

// Takes the place of the desktop's opener for the schemes it is registered for: it records what
// it is asked to open and opens nothing.
class RecordingOpener : public QTextBrowser {
  public:
    // Each scheme is registered with "setSource" as the slot. QDesktopServices::openUrl then hands
    // the URL to this browser, whose setSource ends in doSetSource.
    explicit RecordingOpener(std::initializer_list<const char*> schemes) : schemes_(schemes) {
        for (const char* scheme : schemes_)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "setSource");
    }
    // Unregistering keeps a later test's openUrl from reaching a destroyed object.
    ~RecordingOpener() override {
        for (const char* scheme : schemes_)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    std::vector<QUrl> opened;

  protected:
    // The URL is only recorded; nothing is loaded, and the browser's own document is left as it
    // is.
    void doSetSource(const QUrl& url, QTextDocument::ResourceType) override {
        opened.push_back(url);
    }

  private:
    // Only pointers are kept; the caller's string literals outlive the object.
    std::vector<const char*> schemes_;
};

// The opener listens on every scheme that appears in the page, including file, which a resolved
// relative link would carry. Only the http and https clicks may therefore reach it, and they
// arrive in click order.
TEST_F(MainWindowTest, TheAdvertisementOpensOnlyWebLinks) {
    programFolder_->WriteFile("Expand/ad.htm",
                              "<html><body><a href=\"file:///tmp/x.sh\">F1</a> "
                              "<a href=\"x.sh\">R2</a> <a href=\"mailto:a@b.example\">M3</a> "
                              "<a href=\"http://127.0.0.1:9/ad\">H4</a> "
                              "<a href=\"https://127.0.0.1:9/ad\">S5</a></body></html>");
    RecordingOpener opener({"file", "mailto", "http", "https"});
    TFrmMain& window = Window();
    // ClickLink needs a shown, exposed window with a real layout, so that the links have on-screen
    // positions in the viewport.
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ui::AdvertView& strip = *window.web_guanggao;
    for (const char* link : {"F1", "R2", "M3", "H4", "S5"})
        ClickLink(strip, QString::fromLatin1(link));
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0], QUrl(QStringLiteral("http://127.0.0.1:9/ad")));
    EXPECT_EQ(opener.opened[1], QUrl(QStringLiteral("https://127.0.0.1:9/ad")));
}

}  // namespace
}  // namespace zudu::testing

namespace zudu::testing {
namespace {

TEST_F(MainWindowTest, TheKeepAliveGoesOutOnEvery1201stTickWithASession) {
    httplib::Server server;
    std::vector<std::string> queries;
    // The ".*" pattern catches any path. Each request's target, path plus query, is kept for the
    // checks below.
    server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
        queries.push_back(request.target);
        response.set_content("ok", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    programFolder_->WriteFile("config.ini", "[Url]\r\nVuzerivuRoot=http://127.0.0.1:" +
                                                std::to_string(port) + "/dict.php?\r\n");
    TFrmMain& window = Window();
    // With the timer stopped, only the explicit Timer2Timer calls below count as ticks.
    window.Timer2->stop();

    // Without a session, 1500 ticks send nothing and leave KeepAliveTicks at 0. Timer2 is active
    // again afterwards, so the handler restarts it.
    SessionId.clear();
    for (int tick = 0; tick < 1500; ++tick)
        window.Timer2Timer();
    EXPECT_EQ(KeepAliveTicks, 0);
    EXPECT_TRUE(queries.empty());
    EXPECT_TRUE(window.Timer2->isActive());

    // With a session, 1200 ticks stay silent and the 1201st sends one request. That request is the
    // configured root "/dict.php?" followed by act=keep and the session id, and the counter goes
    // back to 0.
    SessionId = u"s42";
    for (int tick = 0; tick < 1200; ++tick)
        window.Timer2Timer();
    EXPECT_TRUE(queries.empty());
    window.Timer2Timer();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0], "/dict.php?act=keep&session_id=s42");
    EXPECT_EQ(KeepAliveTicks, 0);
    for (int tick = 0; tick < 1201; ++tick)
        window.Timer2Timer();
    EXPECT_EQ(queries.size(), 2u);

    // The session id is global state, so it is cleared to keep it out of the next test.
    SessionId.clear();
    server.stop();
    serving.join();
}

}  // namespace
}  // namespace zudu::testing
