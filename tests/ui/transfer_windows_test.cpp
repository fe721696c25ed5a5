/*
 * These tests cover the FTP account window, the wait window and the folder picker, each over a
 * MainWindowTest program folder with XDG_CONFIG_HOME pointed inside it. The account test reads
 * back the [FTP] keys of config.ini after each click and checks the boxes shown. The wait tests
 * set the main window's progress and status, then watch the wait window mirror them and close only
 * this process's error windows. The desktop suite runs the folder picker on its own X server with
 * a window manager, while the tree is filled by the file-system model.
 */
#include <QApplication>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>

#include "platform/ini/ini_file.h"
#include "platform/text/utf8.h"
#include "platform/win/windows.h"
#include "server/ftp_settings.h"
#include "tests/support/local_ftp_server.h"
#include "tests/ui/support/main_window_fixture.h"
#include "tests/ui/support/qt_environment.h"
#include "ui/dialogs/frm_ftp.h"
#include "ui/dialogs/frm_wait.h"
#include "ui/dialogs/select_dir_form.h"

namespace zudu {
namespace {

namespace fs = std::filesystem;

// Converts a UTF-8 literal to UTF-16 for comparison with box texts.
std::u16string U(const char* utf8) {
    return text::FromUtf8(utf8);
}

class TransferWindowsTest : public testing::MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // programFolder_ exists only when the base SetUp did not skip.
        if (!IsSkipped())
            setenv("XDG_CONFIG_HOME", programFolder_->File("config-home").c_str(), 1);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        unsetenv("XDG_CONFIG_HOME");
    }

    std::u16string Setting(const char16_t* key) {
        return ini::IniFile(programFolder_->File("config.ini")).ReadString(u"FTP", key, u"<none>");
    }
};

TEST_F(TransferWindowsTest, AccountWindowWritesTheAccountAndTestsIt) {
    ui::TFrmFtp empty;
    for (QLineEdit* edit :
         {empty.edt_FTPHost, empty.edt_FtpPort, empty.edt_FtpUser, empty.edt_FtpPasWord})
        EXPECT_TRUE(edit->text().isEmpty());
    // With every edit empty, the click shows only the testing notice yet still writes all four
    // keys, empty.
    auto shown = BoxesOf([&] { QTest::mouseClick(empty.Button1, Qt::LeftButton); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, U("正在测试服务器是否畅通，请稍等..."));
    EXPECT_EQ(shown[0].caption, u"DaroDezore");
    EXPECT_EQ(shown[0].flags, win::MB_ICONWARNING);
    for (const char16_t* key : {u"Host", u"Port", u"UserName", u"PasWord"})
        EXPECT_EQ(Setting(key), u"");

    // A host without a port ends in the port's conversion error; the keys are written already.
    empty.edt_FTPHost->setText(QStringLiteral("127.0.0.1"));
    // This time the host is set but the port is not, so two boxes appear: the notice and then the
    // integer conversion error for the empty port. The host key is already written by then.
    shown = BoxesOf([&] { QTest::mouseClick(empty.Button1, Qt::LeftButton); });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, u"'' is not a valid integer value");
    EXPECT_EQ(Setting(u"Host"), u"127.0.0.1");

    const fs::path root = programFolder_->File("ftp-root");
    fs::create_directories(root);
    testing::LocalFtpServer server(root);
    ui::TFrmFtp account;
    account.edt_FTPHost->setText(QStringLiteral("127.0.0.1"));
    account.edt_FtpPort->setText(QString::number(server.Port()));
    account.edt_FtpUser->setText(QString::fromStdString(server.Options().User));
    // The password is typed key by key, as a user would. The echo mode then shows one '*' per
    // character.
    QTest::keyClicks(account.edt_FtpPasWord, QString::fromStdString(server.Options().Password));
    EXPECT_EQ(account.edt_FtpPasWord->echoMode(), QLineEdit::Password);
    EXPECT_EQ(account.edt_FtpPasWord->displayText(),
              QString(account.edt_FtpPasWord->text().size(), QLatin1Char('*')));
    account.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&account));
    SaveWidgetScreenshot(account, "ftp_account");
    shown = BoxesOf([&] { QTest::mouseClick(account.Button1, Qt::LeftButton); });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, U("恭喜您，服务器畅通！"));
    EXPECT_EQ(shown[1].caption, u"zudu");
    EXPECT_TRUE(account.isVisible());
    // The plain password never appears in config.ini, yet the reopened window below reads it back.
    EXPECT_EQ(programFolder_->ReadFile("config.ini").find(server.Options().Password),
              std::string::npos);

    // Reopened, the window shows the stored account; "退出" writes nothing.
    ui::TFrmFtp again;
    EXPECT_EQ(again.edt_FtpPort->text(), QString::number(server.Port()));
    EXPECT_EQ(again.edt_FtpPasWord->text(), QString::fromStdString(server.Options().Password));
    again.edt_FTPHost->setText(QStringLiteral("elsewhere"));
    again.show();
    // Button2 closes without writing, so "elsewhere" never reaches the Host key.
    QTest::mouseClick(again.Button2, Qt::LeftButton);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(Setting(u"Host"), u"127.0.0.1");

    empty.edt_FtpPort->setText(QStringLiteral("1"));
    shown = BoxesOf([&] { QTest::mouseClick(empty.Button1, Qt::LeftButton); });
    EXPECT_EQ(shown.back().text, U("连不上服务器"));
}

TEST_F(TransferWindowsTest, WaitWindowMirrorsTheProgressAndClosesErrorWindows) {
    TFrmMain& window = Window();
    // 100 of 400 and a status text are set on the main window before the wait window is made from
    // WaitMirror().
    window.ProgressBar1->setMaximum(400);
    window.ProgressBar1->setValue(100);
    window.SetStatusPanel(0, QStringLiteral("Download speed 12.50 KB/s"));
    ui::TFrmWait wait(window.WaitMirror());
    EXPECT_EQ(wait.Label2->text(), QStringLiteral("稿件进度"));
    EXPECT_EQ(wait.GroupBox1->title(), QStringLiteral("正在处理请等待........."));
    EXPECT_TRUE(wait.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(wait.Timer1->isActive());

    QWidget error;
    error.setWindowTitle(QStringLiteral("Error occurred"));
    QWidget similar;
    similar.setWindowTitle(QStringLiteral("Error occurred twice"));
    error.show();
    similar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&error));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&similar));

    wait.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wait));
    EXPECT_TRUE(wait.windowFlags() & Qt::WindowStaysOnTopHint);
    // QTRY_ polls while pumping events, since the mirror catches up only once the shown window's
    // timer runs.
    QTRY_COMPARE(wait.ProgressBar1->value(), 100);
    EXPECT_EQ(wait.ProgressBar1->maximum(), 400);
    EXPECT_EQ(wait.Label1->text(), QStringLiteral("Download speed 12.50 KB/s"));
    EXPECT_EQ(wait.Label2->text(), QString());
    // Only the window whose title is exactly "Error occurred" is closed; "Error occurred twice"
    // must survive.
    QTRY_VERIFY(!error.isVisible());
    // A few more sweeps for error windows, with the other window still there.
    QSignalSpy sweeps(wait.Timer2, &QTimer::timeout);
    // Three sweeps after the first close, the similar window is still open, so its survival is not
    // a matter of timing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sweeps.count() >= 3; }));
    EXPECT_TRUE(similar.isVisible());
    SaveWidgetScreenshot(wait, "transfer_wait");

    wait.close();
    // Closing stops both timers, so nothing keeps sweeping after the window is gone.
    EXPECT_FALSE(wait.Timer1->isActive());
    EXPECT_FALSE(wait.Timer2->isActive());
}

TEST_F(TransferWindowsTest, WaitWindowLeavesOtherProgramsErrorWindows) {
    // Another program's window that happens to carry the caption.
    QProcess other;
    other.start(QStringLiteral("xmessage"),
                {QStringLiteral("-title"), QStringLiteral("Error occurred"),
                 QStringLiteral("another program's error")});
    ASSERT_TRUE(other.waitForStarted());
    // The test waits until the other program's window exists under that caption, so the sweep has
    // the chance to find it.
    ASSERT_TRUE(QTest::qWaitFor([] { return win::FindWindowByCaption("Error occurred") != 0; }));
    QWidget own;
    own.setWindowTitle(QStringLiteral("Error occurred"));
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));

    ui::TFrmWait wait(Window().WaitMirror());
    int ticks = 0;
    QObject::connect(wait.Timer2, &QTimer::timeout, [&] { ++ticks; });
    wait.show();
    QTRY_VERIFY(!own.isVisible());
    // Ten more sweeps after the test's own window closed give the sweep ample chances to wrongly
    // close the foreign one.
    const int closedAt = ticks;
    QTRY_VERIFY(ticks >= closedAt + 10);
    wait.close();
    // waitForFinished returning false within 300 ms means xmessage is still running.
    EXPECT_FALSE(other.waitForFinished(300)) << "the other program's window was closed";
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished();
}

TEST_F(TransferWindowsTest, FolderPickerAnswersWithTheChosenFolder) {
    const fs::path chosen = programFolder_->File("file");
    // Both answers leave Path() at the folder that was set, so cancelling does not clear it.
    for (const bool ok : {true, false}) {
        ui::TSelectDirForm picker;
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("浏览文件夹"));
        picker.SetPath(QString::fromStdString(chosen.string()));
        // The click is scheduled before exec() because exec blocks; it fires inside the dialog's
        // loop.
        QTimer::singleShot(500, [&] {
            SaveWidgetScreenshot(picker, "folder_picker");
            QTest::mouseClick(ok ? picker.btnOk : picker.btnCancel, Qt::LeftButton);
        });
        EXPECT_EQ(picker.exec(), ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(picker.Path().toStdString(), chosen.string());
    }
    ui::TSelectDirForm closed;
    // Closing the window any other way counts as Rejected.
    QTimer::singleShot(50, [&] { closed.close(); });
    EXPECT_EQ(closed.exec(), QDialog::Rejected);
}

// The picker's folder tree is read in the background: rows arrive, unsorted, after the dialog is
// up, and are sorted later. The chosen folder is in view when the dialog opens and stays there
// while the tree fills in, until the user moves.
class TransferWindowsDesktopTest : public TransferWindowsTest {};
// The suite is registered during static initialisation, before the global environment's SetUp
// picks the display.
[[maybe_unused]] const bool kOnOwnDesktop = testing::RunOnOwnDesktop("TransferWindowsDesktopTest");

TEST_F(TransferWindowsDesktopTest, FolderPickerOpensAtItsFolderAndStaysThere) {
    // The chosen folder sorts after many others, which the listing brings in after it.
    const fs::path chosen = programFolder_->File("zz-chosen");
    fs::create_directories(chosen);
    // The names a1000 to a1199 all sort before "zz-chosen", so sorting pushes the chosen folder
    // far down the list.
    for (int i = 0; i < 200; ++i)
        fs::create_directories(programFolder_->File("a" + std::to_string(1000 + i)));
    ui::TSelectDirForm picker;
    picker.SetPath(QString::fromStdString(chosen.string()));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    auto* model = qobject_cast<QFileSystemModel*>(picker.FShellTree->model());
    ASSERT_NE(model, nullptr);
    // The chosen folder is in view when the picker's path is still the chosen folder and the
    // current row's rectangle lies inside the viewport.
    const auto inView = [&] {
        const QModelIndex current = picker.FShellTree->currentIndex();
        return picker.Path().toStdString() == chosen.string() &&
               picker.FShellTree->viewport()->rect().contains(
                   picker.FShellTree->visualRect(current));
    };
    EXPECT_TRUE(inView()) << "as the dialog opens";

    // Every folder on the way is listed whole and sorted: the chosen one is last of its siblings.
    const QModelIndex parent = model->index(QString::fromStdString(chosen.parent_path().string()));
    // The folders on disk are counted again on each call, because new ones are added later. The
    // list is whole and sorted when the row count matches and "zz-chosen" is the last row.
    const auto listedWhole = [&] {
        int folders = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(chosen.parent_path()))
            folders += entry.is_directory() ? 1 : 0;
        const int rows = model->rowCount(parent);
        return rows == folders &&
               model->index(rows - 1, 0, parent).data().toString() == QStringLiteral("zz-chosen");
    };
    ASSERT_TRUE(QTest::qWaitFor(listedWhole, 20000));
    EXPECT_TRUE(QTest::qWaitFor(inView, 5000)) << "once the tree has filled in";

    // Folders made meanwhile come in the same way.
    for (int i = 0; i < 100; ++i)
        fs::create_directories(programFolder_->File("b" + std::to_string(1000 + i)));
    ASSERT_TRUE(QTest::qWaitFor(listedWhole, 20000));
    EXPECT_TRUE(QTest::qWaitFor(inView, 5000)) << "once new folders came in";
    SaveWidgetScreenshot(picker, "folder_picker_opened");

    // Once the user has moved, the tree stays where the user took it.
    QTest::keyClick(picker.FShellTree, Qt::Key_Home);
    EXPECT_EQ(picker.FShellTree->verticalScrollBar()->value(), 0);
    for (int i = 0; i < 100; ++i)
        fs::create_directories(programFolder_->File("c" + std::to_string(1000 + i)));
    ASSERT_TRUE(QTest::qWaitFor(listedWhole, 20000));
    // Pending scroll requests from the latest rows run before the check, so a late jump back would
    // show here.
    QCoreApplication::processEvents();
    EXPECT_EQ(picker.FShellTree->verticalScrollBar()->value(), 0);
    // The current row moved with Home, so the picker's path no longer names the chosen folder.
    EXPECT_NE(picker.Path().toStdString(), chosen.string());
}

}  // namespace
}  // namespace zudu
