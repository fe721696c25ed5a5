/*
 * End-to-end tests of the main window's file list pane: listing search results in pages, paging
 * through them with link clicks, and download links that fetch a job's source and target files
 * over FTP. Each test seeds the PlatformFakes database with AddJob and points config.ini at those
 * fakes and at a LocalFtpServer. It then drives the window through ListJobs and clicks on tagged
 * items in rve_f, and reads back the pane text, the message boxes captured by BoxesOf and the
 * files on disk. Folder pickers, wait windows and account windows open modally inside the click,
 * so timers started before the click answer them. The desktop subclass repeats the failed-login
 * flow with the program's real message boxes.
 */
#include <QApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <chrono>
#include <fstream>

#include "foundation/rich_styles.h"
#include "foundation/shared_state.h"
#include "platform/ini/ini_file.h"
#include "platform/text/utf8.h"
#include "server/file_manage.h"
#include "server/ftp_settings.h"
#include "tests/server/support/platform_fakes.h"
#include "tests/support/beyond_code_page_936.h"
#include "tests/support/local_ftp_server.h"
#include "tests/ui/support/main_window_fixture.h"
#include "tests/ui/support/qt_environment.h"
#include "ui/dialogs/frm_ftp.h"
#include "ui/dialogs/frm_wait.h"
#include "ui/dialogs/select_dir_form.h"
#include "ui/widgets/qt_message_box.h"
#include "ui/widgets/rich_view_edit.h"

namespace zudu {
namespace {

namespace fs = std::filesystem;

// Shorthand that turns UTF-8 literals into the UTF-16 text that the pane and the message boxes
// hold.
std::u16string U(const char* utf8) {
    return text::FromUtf8(utf8);
}

// Creates the parent folders first, so nested job paths such as "<id>/Src/报告.doc" can be written
// in one call; the bytes are written in binary mode, unchanged.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

class FileListPaneTest : public testing::MainWindowTest {
  protected:
    // Returns right after the base setup when that setup skipped the test, so no database, server
    // or configuration is created for a skipped test.
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped())
            return;
        // Points the per-user configuration home into the program folder; TearDown unsets it only
        // after the base teardown has run.
        setenv("XDG_CONFIG_HOME", programFolder_->File("config-home").c_str(), 1);
        fakes = std::make_unique<testing::PlatformFakes>(programFolder_->File("platform.db"));
        fs::create_directories(ftpRoot());
        fs::create_directories(downloads());
        // The server serves ftpRoot with GBK file names and a 1 MiB write limit, which the cancel
        // test needs so that a 16 MiB transfer is still running when Cancel is clicked.
        ftp = std::make_unique<testing::LocalFtpServer>(
            ftpRoot(), testing::FtpServerOptions{.Encoding = "gbk", .WriteLimit = 1024 * 1024});
        // The three search URLs all lead to the PlatformFakes interface, so every statement the
        // window sends lands in its database.
        ini::IniFile settings(programFolder_->File("config.ini"));
        settings.WriteString(u"SearchFile", u"EUrl", text::FromUtf8(fakes->InterfaceUrl()));
        settings.WriteString(u"SearchFile", u"SUrl", text::FromUtf8(fakes->SearchBase()));
        settings.WriteString(u"SearchFile", u"FUrl", text::FromUtf8(fakes->HitPrefix()));
        // The FTP account in the settings is the local server's own host, port, user and password;
        // single tests overwrite one of them to make the login fail.
        WriteFtpSetting(u"Host", u"127.0.0.1");
        WriteFtpSetting(u"Port", text::FromUtf8(std::to_string(ftp->Port())));
        WriteFtpSetting(u"UserName", text::FromUtf8(ftp->Options().User));
        WriteFtpSetting(u"PasWord", text::FromUtf8(ftp->Options().Password));
        // These are shared globals that outlive a single test, so each test starts with empty page
        // lists and summaries.
        FullTextPages.clear();
        FileListPages.clear();
        SearchSummaries.clear();
        // The default query; tests that search for other text set CurrentQuery themselves before
        // listing.
        CurrentQuery = u"合同";
    }
    // The server and the fakes are destroyed before the base teardown takes the window and the
    // program folder down.
    void TearDown() override {
        ftp.reset();
        fakes.reset();
        MainWindowTest::TearDown();
        unsetenv("XDG_CONFIG_HOME");
    }

    fs::path ftpRoot() const { return programFolder_->File("ftp-root"); }
    fs::path downloads() const { return programFolder_->File("downloads"); }

    // Lists the jobs found for the query, first page, as the routines are meant to be called.
    void ListJobs(const std::u16string& query) {
        // The query is also put into Me_Src, the source text box, as a user would have typed it
        // before searching.
        TFrmMain& window = Window();
        window.Me_Src->setPlainText(QString::fromStdU16String(query));
        // The first call, with "0" and "count(*) as cnt", asks for the number of hits; the second,
        // with "1" and "f.*", asks for the rows of page one; only then does ShowFileListPage draw
        // the pane from what both calls left behind.
        window.SearchFiles(query, u"", u"", u"0", u"count(*) as cnt", true);
        window.SearchFiles(query, u"", u"", u"1", u"f.*", true);
        window.ShowFileListPage();
        window.GroupBox3->setVisible(true);
    }

    // Returns the index of the first pane item whose tag equals `tag`, such as "页数:2" or
    // "下载原译文id:7"; with no match it records a failure and returns -1.
    int ItemWithTag(const std::string& tag) {
        ui::RichViewEdit& pane = *Window().rve_f;
        for (int i = 0; i < pane.ItemCount(); ++i)
            if (pane.GetItemTag(i) == tag)
                return i;
        ADD_FAILURE() << "no link tagged " << tag;
        return -1;
    }

    // The folder picker that opens next is answered: OK on `folder`, or cancelled.
    void AnswerFolderPicker(const fs::path& folder, bool ok = true) {
        // The picker opens modally inside the click that follows, so the answer runs 50 ms later
        // from a timer; folder and ok are captured by value because this function has returned by
        // then.
        QTimer::singleShot(50, [folder, ok] {
            auto* picker = qobject_cast<ui::TSelectDirForm*>(QApplication::activeModalWidget());
            if (picker == nullptr) {
                ADD_FAILURE() << "no folder picker is open";
                return;
            }
            picker->SetPath(QString::fromStdString(folder.string()));
            // A click on Cancel leaves the path set but unused.
            QTest::mouseClick(ok ? picker->btnOk : picker->btnCancel, Qt::LeftButton);
        });
    }

    std::unique_ptr<testing::PlatformFakes> fakes;
    std::unique_ptr<testing::LocalFtpServer> ftp;
};

// Twenty-five jobs dated 2024-01-01 to 2024-01-25 (zero-padded so the dates order as text) fill
// three pages of ten, as FileListPages shows; the list is newest first, so page one begins with
// 合同25 and page two with 合同15.
TEST_F(FileListPaneTest, PageLinksDrawTheirPage) {
    for (int i = 1; i <= 25; ++i)
        fakes->AddJob("合同" + std::to_string(i) + ".doc", "contract.doc", "法律", "审阅",
                      "2024-01-" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    ListJobs(u"合同");
    TFrmMain& window = Window();
    EXPECT_EQ(FileListPages, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(window.rve_f->GetAllText().starts_with(U("1. 合同25.doc---contract.doc")));

    // Clicking the tagged page link redraws the pane in place with page two.
    window.rve_f->ClickItem(ItemWithTag("页数:2"));
    EXPECT_TRUE(window.rve_f->GetAllText().starts_with(U("1. 合同15.doc---contract.doc")));
    // Page two runs from 合同15 down to 合同6.
    EXPECT_TRUE(window.rve_f->toPlainText().contains(QStringLiteral("合同6.doc")));
    // The pane is part of the main window but never shown: its drawing is taken on its own.
    window.rve_f->resize(480, 520);
    SaveWidgetScreenshot(*window.rve_f, "file_list_pane");
}

// A document found by a text the code page 936 cannot hold: the search asks for the text itself,
// and the list shows its names with every character, the hits highlighted and the rest plain.
TEST_F(FileListPaneTest, FoundDocumentsKeepEveryCharacter) {
    TFrmMain& window = Window();
    // The style number of highlighted hits; items drawn with it are collected below.
    const int red = GetHighlightStyleNo(0, window.rvs, true, false, false);
    for (const auto& [name, beyond] : testing::TextsBeyondCodePage936()) {
        SCOPED_TRACE(name);
        const std::string utf8 = text::ToUtf8(beyond);
        // The text appears three times in the job: in the source name, in the target name and as
        // its industry.
        fakes->AddJob(utf8 + ".doc", "to " + utf8 + ".docx", utf8, "审阅", "2024-01-01");
        // The pane is cleared so that each text is checked against its own listing only.
        window.rve_f->Clear();
        CurrentQuery = beyond;
        ListJobs(beyond);
        // The last statement sent holds the text itself, as UTF-8 inside the like clause, and no
        // code-page replacement of it.
        EXPECT_NE(fakes->ReceivedStatements().back().find("f.SrcName like \"%" + utf8 + "%\""),
                  std::string::npos)
            << fakes->ReceivedStatements().back();

        const std::u16string shown = window.rve_f->GetAllText();
        EXPECT_TRUE(shown.starts_with(u"1. " + beyond + u".doc---to " + beyond + u".docx"))
            << text::ToUtf8(shown);
        EXPECT_NE(shown.find(U("行业：") + beyond + u" "), std::u16string::npos)
            << text::ToUtf8(shown);
        std::vector<std::u16string> highlighted;
        for (int i = 0; i < window.rve_f->ItemCount(); ++i) {
            if (window.rve_f->GetItemStyle(i) == red)
                highlighted.push_back(window.rve_f->GetItemText(i));
        }
        // Exactly two items carry the highlight, each being the query text alone, although the
        // text occurs three times in the pane; the industry occurrence is therefore drawn plain.
        EXPECT_EQ(highlighted, (std::vector<std::u16string>{beyond, beyond}));
        // The job is removed so that the next text lists only its own job.
        fakes->Exec("delete from FileTable");
    }
    window.GroupBox3->setVisible(true);
    window.rve_f->resize(480, 200);
    SaveWidgetScreenshot(*window.rve_f, "file_list_beyond_code_page");
}

TEST_F(FileListPaneTest, PageLinkWaitsForTheScriptWithoutHoldingTheWindow) {
    for (int i = 1; i <= 15; ++i)
        fakes->AddJob("合同" + std::to_string(i) + ".doc", "contract.doc", "", "", "2024-01-01");
    ListJobs(u"合同");
    // Each handler blocks on its gate, so the server answers only after Open; this keeps a request
    // waiting for as long as the test needs.
    testing::LocalHttpServer silent;
    testing::Gate release, releaseLater;
    for (const auto& [path, gate] :
         {std::pair{"/dbinterface.php", &release}, std::pair{"/later.php", &releaseLater}})
        silent.Server().Post(path,
                             [gate = gate](const httplib::Request&, httplib::Response& response) {
                                 gate->WaitOpen();
                                 response.set_content("<rsts><err/></rsts>", "text/xml");
                             });
    silent.Start();
    ini::IniFile(programFolder_->File("config.ini"))
        .WriteString(u"SearchFile", u"EUrl", text::FromUtf8(silent.BaseUrl() + "/dbinterface.php"));
    // The whole request is bounded at 1.5 s, so the click returns with a timeout box while the
    // handler still holds the request.
    FileManager->WebXml().TotalTimeout = std::chrono::milliseconds(1500);

    // A timer of the window fires while the script keeps the request waiting.
    bool firedWhileWaiting = false;
    QTimer poll;
    // The timer fires every 20 ms during the click; it records true only when the silent server
    // holds exactly one request, that is while the window is waiting for the reply and its event
    // loop still runs.
    QObject::connect(&poll, &QTimer::timeout,
                     [&] { firedWhileWaiting |= silent.Requests().size() == 1; });
    poll.start(20);
    auto shown = BoxesOf([&] { Window().rve_f->ClickItem(ItemWithTag("页数:2")); });
    poll.stop();
    // The handler's thread is released once the click has returned, so the server can stop at the
    // end of the test.
    release.Open();
    EXPECT_TRUE(firedWhileWaiting);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, U("数据库接口没有在限定时间内答复，请求已放弃。"));

    // A reply that is no XML at all shows its first lines, not megabytes.
    FileManager->WebXml().TotalTimeout = std::chrono::seconds(60);
    ini::IniFile(programFolder_->File("config.ini"))
        .WriteString(u"SearchFile", u"EUrl", text::FromUtf8(fakes->InterfaceUrl()));
    std::string page;
    // The reply grows to at least 4 MiB of the same HTML line and comes with status 503.
    while (page.size() < 4 * 1024 * 1024)
        page += "<p>Service Unavailable</p>\n";
    fakes->SetInterfaceReply(page, 503);
    shown = BoxesOf([&] { Window().rve_f->ClickItem(ItemWithTag("页数:1")); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.starts_with(U("WebXmlError: 收到 XML 格式 错误！\r\n<p>Service")));
    // The box shows the error prefix and the page's first lines; its text stays under 1100 UTF-16
    // units, whatever the reply's size.
    EXPECT_LT(shown[0].text.size(), 1100u);

    // The window closed while the list waits: the search ends with the bound, and quietly.
    ini::IniFile(programFolder_->File("config.ini"))
        .WriteString(u"SearchFile", u"EUrl", text::FromUtf8(silent.BaseUrl() + "/later.php"));
    FileManager->WebXml().TotalTimeout = std::chrono::milliseconds(1500);
    // Closing the window asks for confirmation; this answer makes the close go ahead.
    boxes_->SetAnswer(win::IDYES);
    // The close runs 200 ms into the 1.5 s wait and is accepted at once, while the click is still
    // waiting.
    QTimer::singleShot(200, [&] { EXPECT_TRUE(Window().close()); });
    shown = BoxesOf([&] { Window().rve_f->ClickItem(ItemWithTag("页数:1")); });
    ASSERT_EQ(shown.size(), 1u);
    releaseLater.Open();
    // The exit question is the only box: the timeout that ends the wait afterwards shows nothing.
    EXPECT_TRUE(shown[0].text.starts_with(U("您确认要退出程序吗"))) << "and no error after it";
    EXPECT_EQ(FileManager, nullptr);
}

TEST_F(FileListPaneTest, DownloadLinkFetchesBothFilesBehindTheWaitWindow) {
    const int id = fakes->AddJob("报告.doc", "report-en.docx", "法律", "审阅", "2024-01-01");
    // A 3 MiB source makes the progress bar's maximum equal to its size, which tells the source
    // transfer's wait window apart.
    const std::string source(3 * 1024 * 1024, 's');
    WriteBytes(ftpRoot() / std::to_string(id) / "Src/报告.doc", source);
    WriteBytes(ftpRoot() / std::to_string(id) / "Tar/report-en.docx", "target");
    ListJobs(u"报告");
    // IDNO answers the final question, declining to open the folder.
    boxes_->SetAnswer(win::IDNO);
    // The window is maximized first, so the end of the test can check that it comes back maximized
    // after the wait window.
    Window().showMaximized();
    QTRY_VERIFY(Window().isMaximized());

    bool waitShown = false;
    QTimer poll;
    // Every 20 ms the top-level widgets are searched for a visible wait window set up for the
    // source file; the first one found is grabbed once to a PNG.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* wait = qobject_cast<ui::TFrmWait*>(widget);
            if (wait != nullptr && wait->isVisible() && !waitShown &&
                wait->ProgressBar1->maximum() == static_cast<int>(source.size())) {
                waitShown = true;
                wait->screen()
                    ->grabWindow(wait->winId())
                    .save(QString::fromStdString(std::string(ZUDU_TEST_BINARY_DIR) +
                                                 "/transfer_wait_window.png"));
            }
        }
    });
    poll.start(20);
    AnswerFolderPicker(downloads());
    const auto shown = BoxesOf(
        [&] { Window().rve_f->ClickItem(ItemWithTag("下载原译文id:" + std::to_string(id))); });
    poll.stop();

    // The clicked link's id has become SelectedFileId.
    EXPECT_EQ(SelectedFileId, id);
    EXPECT_TRUE(waitShown);
    EXPECT_EQ(fs::file_size(downloads() / std::to_string(id) / "Src/报告.doc"), source.size());
    EXPECT_TRUE(fs::exists(downloads() / std::to_string(id) / "Tar/report-en.docx"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, U("提示"));
    // The folder in the message is the chosen folder, a '/' and the job id, framed by 【 and 】; the
    // two "\r" make a blank line before the note.
    EXPECT_EQ(shown[0].text, U("文件下载完毕，是否打开文件所在文件夹？\r\r注：文件目录为【") +
                                 text::FromUtf8(downloads().string()) + u"/" +
                                 text::FromUtf8(std::to_string(id)) + U("】"));
    // The worker's own log-out after a good transfer leaves the transfer's last word.
    EXPECT_EQ(Window().StatusPanel(0), QStringLiteral("传输完成."));
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(Window().isMaximized()) << "the window comes back as the user left it";
}

TEST_F(FileListPaneTest, WaitWindowCancelsTheTransfer) {
    const int id = fakes->AddJob("大文件.doc", "big-en.doc", "", "", "2024-01-01");
    // At the server's 1 MiB a second, this would take a quarter of a minute.
    const std::string source(16 * 1024 * 1024, 's');
    WriteBytes(ftpRoot() / std::to_string(id) / "Src/大文件.doc", source);
    WriteBytes(ftpRoot() / std::to_string(id) / "Tar/big-en.doc", "target");
    CurrentQuery = u"大文件";
    ListJobs(u"大文件");

    bool cancelClicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* wait = qobject_cast<ui::TFrmWait*>(widget);
            // Cancel is clicked once, after the progress bar has moved, so part of the source is
            // already on disk.
            if (wait != nullptr && wait->isVisible() && !cancelClicked &&
                wait->ProgressBar1->value() > 0) {
                EXPECT_EQ(wait->btnCancel->text(), QStringLiteral("取消"));
                SaveWidgetScreenshot(*wait, "transfer_wait_cancel");
                cancelClicked = true;
                QTest::mouseClick(wait->btnCancel, Qt::LeftButton);
            }
        }
    });
    poll.start(20);
    AnswerFolderPicker(downloads());
    const auto shown = BoxesOf(
        [&] { Window().rve_f->ClickItem(ItemWithTag("下载原译文id:" + std::to_string(id))); });
    poll.stop();

    EXPECT_TRUE(cancelClicked);
    // A cancelled transfer shows no box at all.
    EXPECT_TRUE(shown.empty()) << "neither a failure nor the final question";
    const fs::path job = downloads() / std::to_string(id);
    // The partial download keeps its ".part" name, shorter than the source, and is never renamed
    // to the final name.
    EXPECT_FALSE(fs::exists(job / "Src/大文件.doc"));
    EXPECT_LT(fs::file_size(job / "Src/大文件.doc.part"), source.size());
    // The target transfer, which would follow the source, is not started.
    EXPECT_FALSE(fs::exists(job / "Tar/big-en.doc")) << "nothing more is fetched";
    EXPECT_EQ(Window().StatusPanel(0), QStringLiteral("传输已取消"));
    EXPECT_TRUE(Window().isVisible());
}

TEST_F(FileListPaneTest, ExistingSourceIsSkippedAndCancelDoesNothing) {
    const int id = fakes->AddJob("a.doc", "b.doc", "", "", "2024-01-01");
    WriteBytes(ftpRoot() / std::to_string(id) / "Tar/b.doc", "target");
    const fs::path existing = downloads() / std::to_string(id) / "Src/a.doc";
    // A source already in the download folder, with content of its own.
    WriteBytes(existing, "mine");
    CurrentQuery = u"a";
    ListJobs(u"a");
    const int link = ItemWithTag("下载原译文id:" + std::to_string(id));

    // First click: the picker is cancelled, and the link shows no box and fetches nothing.
    AnswerFolderPicker(downloads(), false);
    EXPECT_TRUE(BoxesOf([&] { Window().rve_f->ClickItem(link); }).empty());

    // Second click: the folder is accepted, and the final question is answered with Cancel.
    boxes_->SetAnswer(win::IDCANCEL);
    AnswerFolderPicker(downloads());
    const auto shown = BoxesOf([&] { Window().rve_f->ClickItem(link); });
    // Two boxes: the notice that the source already exists, then the final question.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, U("原文 ") + text::FromUtf8(downloads().string()) + u"/" +
                                 text::FromUtf8(std::to_string(id)) + U("/Src/a.doc 已经存在！"));
    EXPECT_EQ(shown[1].caption, U("提示"));
    std::ifstream kept(existing);
    // The existing source is left as it was, while the target is still fetched.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
    EXPECT_TRUE(fs::exists(downloads() / std::to_string(id) / "Tar/b.doc"));
}

TEST_F(FileListPaneTest, FailedLoginOpensTheAccountWindowAndFetchesNothingMore) {
    const int id = fakes->AddJob("a.doc", "b.doc", "", "", "2024-01-01");
    WriteBytes(ftpRoot() / std::to_string(id) / "Src/a.doc", "source");
    CurrentQuery = u"a";
    ListJobs(u"a");
    // The password changes only after listing, so the search works and only the FTP login fails.
    WriteFtpSetting(u"PasWord", u"wrong");
    QString accountTitle;
    QTimer poll;
    // Whenever the account window is the modal widget, its title is recorded and Button2 closes
    // it, letting the click return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* account = qobject_cast<ui::TFrmFtp*>(QApplication::activeModalWidget())) {
            accountTitle = account->windowTitle();
            QTest::mouseClick(account->Button2, Qt::LeftButton);
        }
    });
    poll.start(20);
    AnswerFolderPicker(downloads());
    const auto shown = BoxesOf(
        [&] { Window().rve_f->ClickItem(ItemWithTag("下载原译文id:" + std::to_string(id))); });
    poll.stop();

    ASSERT_EQ(shown.size(), 2u);
    // The first box carries the server's 530 reply; the second is the plain failure message.
    EXPECT_NE(shown[0].text.find(u"530"), std::u16string::npos);
    EXPECT_EQ(shown[1].text, U("登录失败"));
    EXPECT_EQ(accountTitle, QStringLiteral("FTP帐号配置"));
    EXPECT_FALSE(fs::exists(downloads() / std::to_string(id) / "Src/a.doc"));
    EXPECT_TRUE(Window().isVisible());
}

// The program's real boxes on a desktop whose window manager decides focus and stacking.
class FileListPaneDesktopTest : public FileListPaneTest {};
// Registers the suite to run on its own desktop at static initialisation; the returned value is
// not read.
[[maybe_unused]] const bool kOnOwnDesktop = testing::RunOnOwnDesktop("FileListPaneDesktopTest");

TEST_F(FileListPaneDesktopTest, FailedLoginTellsItsReasonThenTheFailureOneBoxAtATimeInFront) {
    const int id = fakes->AddJob("a.doc", "b.doc", "", "", "2024-01-01");
    WriteBytes(ftpRoot() / std::to_string(id) / "Src/a.doc", "source");
    CurrentQuery = u"a";
    ListJobs(u"a");
    // With the recording sink removed, the program shows real QMessageBox windows; the sink is put
    // back at the end of the test.
    const auto recorded = win::SetMessageBoxSink(nullptr);
    ui::InstallQtPlatform();

    // Two ways the login fails, each with the start of the reason the first box must give.
    const struct {
        const char* what;
        std::function<void()> account;
        QString reason;
    } cases[] = {
        {"wrong password", [] { WriteFtpSetting(u"PasWord", u"wrong"); },
         QStringLiteral("FTP 服务器拒绝登录，请检查用户名和密码（")},
        {"nothing at the port", [] { WriteFtpSetting(u"Port", u"1"); },
         QStringLiteral("连不上 FTP 服务器（")},
    };
    for (const auto& c : cases) {
        c.account();
        QStringList answered;
        int mostBoxesAtOnce = 0;
        bool accountOpened = false;
        int stuckTicks = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            std::vector<QMessageBox*> shown;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                    shown.push_back(box);
            // Tracks the most boxes visible at the same tick; one at a time is expected.
            mostBoxesAtOnce = std::max(mostBoxesAtOnce, static_cast<int>(shown.size()));
            // A box is answered once the window manager has given it the focus and the screen
            // shows it whole, in front of every other window.
            const auto front = std::find_if(shown.begin(), shown.end(), [](QMessageBox* box) {
                return box->isActiveWindow() && ShowsOnScreen(*box);
            });
            if (front != shown.end()) {
                // Only the first box of the first case is grabbed, as the whole screen.
                if (answered.empty() && &c == &cases[0])
                    (*front)->screen()->grabWindow(0).save(QString::fromStdString(
                        std::string(ZUDU_TEST_BINARY_DIR) + "/failed_login_reason.png"));
                answered << (*front)->text();
                QTest::mouseClick((*front)->button(QMessageBox::Ok), Qt::LeftButton);
                stuckTicks = 0;
            } else if (!shown.empty() && ++stuckTicks > 500) {
                ADD_FAILURE() << c.what << ": no box is in front to be answered";
                for (QMessageBox* box : shown)
                    box->done(QMessageBox::Ok);
            } else if (auto* account =
                           qobject_cast<ui::TFrmFtp*>(QApplication::activeModalWidget());
                       account != nullptr && account->isActiveWindow()) {
                accountOpened = true;
                EXPECT_TRUE(shown.empty()) << c.what << ": a box is left behind the account window";
                QTest::mouseClick(account->Button2, Qt::LeftButton);
            }
        });
        poll.start(20);
        AnswerFolderPicker(downloads());
        // The click returns only after the whole flow, since the picker, the boxes and the account
        // window each run modally inside it.
        Window().rve_f->ClickItem(ItemWithTag("下载原译文id:" + std::to_string(id)));
        poll.stop();

        EXPECT_EQ(mostBoxesAtOnce, 1) << c.what;
        ASSERT_EQ(answered.size(), 2) << c.what << ": " << answered.join(" | ").toStdString();
        EXPECT_TRUE(answered[0].startsWith(c.reason)) << answered[0].toStdString();
        EXPECT_EQ(answered[1], QStringLiteral("登录失败"));
        EXPECT_TRUE(accountOpened) << c.what;
        EXPECT_TRUE(Window().isVisible());
        // Both settings are restored, so that each case breaks the account in one way only.
        WriteFtpSetting(u"PasWord", text::FromUtf8(ftp->Options().Password));
        WriteFtpSetting(u"Port", text::FromUtf8(std::to_string(ftp->Port())));
    }
    win::SetMessageBoxSink(recorded);
}

}  // namespace
}  // namespace zudu
