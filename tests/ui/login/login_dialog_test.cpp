/*
 * Tests the log-in dialog TfLogin and LoginWithArguments against one local HTTP server that plays
 * both the log-in server and the platform. SetUp registers a single POST handler on /index.php
 * that answers requests carrying do=interface with secondReply_ and every other request with
 * firstReply_. By default the first reply is this server's own address, so the platform request
 * that follows comes back here too. Each test opens a dialog, fills and clicks widgets found by
 * object name, then checks the recorded requests, the message boxes caught by
 * RecordingMessageBoxes and the settings file at LoginCfgPath.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "foundation/stored_password.h"
#include "platform/ini/ini_file.h"
#include "platform/text/utf8.h"
#include "tests/platform/net/support/local_http_server.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/temp_program_folder.h"
#include "tests/ui/window_testing/qt_application.h"
#include "ui/login/login.h"
#include "ui/login/tf_login.h"

namespace zudu::ui {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing::Gate;
using testing::LocalHttpServer;
using testing::RecordingMessageBoxes;
using testing::TempProgramFolder;
using testing::WaitUntil;

// The single text that every refused or timed-out login shows; the refusal table and the timeout
// test both compare the box text against it.
constexpr char16_t kFailed[] = u"登录失败，请输入正确的用户名和密码！";

// The log-in server and the platform in one fake: the first request is answered with
// `firstReply`, the second (do=interface) with `secondReply`.
class LoginDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The handler reads hang_ and the reply strings when a request arrives, not when it is
        // registered, so a test can change them after SetUp and before it clicks.
        server_.Server().Post("/index.php", [this](const httplib::Request& request,
                                                   httplib::Response& response) {
            // While hang_ is set, each request blocks here until a test or TearDown opens the
            // gate, which keeps the dialog in its waiting state.
            if (hang_)
                release_.WaitOpen();
            // Only the do parameter chooses the reply. The first request carries just username and
            // userpwd, so it gets firstReply_.
            const bool second = request.get_param_value("do") == "interface";
            response.set_content(second ? secondReply_ : firstReply_, "text/plain; charset=gbk");
        });
        server_.Start();
        // The default first reply is this server's own address, so the second request lands on the
        // same handler.
        firstReply_ = Host();
        // Points logurl at this server so the dialog's first request reaches the handler above.
        WriteCfg(u"[cfg]\nlogurl=" + text::FromUtf8(Host()) + u"\n");
    }

    void TearDown() override {
        // Opening the gate before Stop lets a handler still blocked by hang_ return, so the server
        // can shut down.
        release_.Open();
        server_.Stop();
    }

    std::string Host() const { return "127.0.0.1:" + std::to_string(server_.Port()); }

    // Overwrites the whole settings file in the temporary program folder, encoded as UTF-8, so any
    // keys not given here are gone.
    void WriteCfg(const std::u16string& lines) {
        folder_.WriteFile(LoginCfgPath().filename(), text::ToUtf8(lines));
    }
    // Reads the file anew on each call, so it shows what the dialog last wrote.
    ini::WideIniFile Cfg() const { return ini::WideIniFile(LoginCfgPath()); }

    std::unique_ptr<TfLogin> Open() {
        // The dialog takes limits_ when it is built, so a test must change limits_ before calling
        // Open.
        auto dialog = std::make_unique<TfLogin>(nullptr, limits_);
        testing::ShowActive(dialog.get());
        return dialog;
    }

    template <typename Widget>
    static Widget* Find(QWidget* dialog, const char* name) {
        return testing::Child<Widget>(dialog, name);
    }

    static void Fill(QWidget* dialog, const QString& user, const QString& password) {
        Find<QLineEdit>(dialog, "edtUser")->setText(user);
        Find<QLineEdit>(dialog, "edtPassword")->setText(password);
    }

    static void Click(QWidget* dialog, const char* button) {
        QTest::mouseClick(Find<QPushButton>(dialog, button), Qt::LeftButton);
    }

    // Texts of all boxes shown since the fixture started, in the order they were shown.
    std::vector<std::u16string> Messages() const {
        std::vector<std::u16string> texts;
        for (const auto& box : boxes_.Shown())
            texts.push_back(box.text);
        return texts;
    }

    TempProgramFolder folder_;
    LocalHttpServer server_;
    RecordingMessageBoxes boxes_;
    Gate release_;
    std::string firstReply_;
    // Carries a SessionId, which the successful login needs.
    std::string secondReply_ = "user=zhang:SessionId=ab12";
    bool hang_ = false;
    LoginRequestLimits limits_;
};

TEST_F(LoginDialogTest, ASuccessfulLoginSendsBothRequestsAndRemembersTheTrimmedUser) {
    auto dialog = Open();
    EXPECT_EQ(dialog->height(), TfLogin::kCollapsedHeight);
    EXPECT_EQ(dialog->width(), 300);
    testing::SaveScreenshot(dialog.get(), QStringLiteral("login_collapsed"));
    // The user name is padded with blanks, and the password holds blanks and an ampersand.
    Fill(dialog.get(), QStringLiteral("  张三 "), QStringLiteral(" p w&"));
    Click(dialog.get(), "btnLogin");

    EXPECT_TRUE(dialog->LoginOk());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Messages().empty());
    // Worked example: the name goes out trimmed and UTF-8 percent-encoded, while the password
    // keeps its leading blank. Blanks become %20 and & becomes %26, and the second request repeats
    // both values under different parameter names.
    EXPECT_EQ(server_.Targets(),
              (std::vector<std::string>{
                  "/index.php?username=%E5%BC%A0%E4%B8%89&userpwd=%20p%20w%26",
                  "/index.php?do=interface&Action=login&Username=%E5%BC%A0%E4%B8%89&"
                  "Password=%20p%20w%26"}));
    for (const auto& request : server_.Requests()) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.Header("Cache-control"), "no-cache");
        EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    }
    // Only the trimmed name is remembered. With remember-password off, "up" is never written.
    EXPECT_EQ(Cfg().ReadString(u"cfg", u"lu", u"?"), u"张三");
    EXPECT_EQ(Cfg().ReadString(u"cfg", u"mp", u"?"), u"0");
    EXPECT_EQ(Cfg().ReadString(u"cfg", u"il", u"?"), u"0");
    EXPECT_FALSE(Cfg().ValueExists(u"cfg", u"up"));
    // 0600 means only the owner may read and write the file.
    EXPECT_EQ(fs::status(LoginCfgPath()).permissions(), fs::perms(0600));
}

TEST_F(LoginDialogTest, EveryRefusalEndsInTheOneMessageAndTheDialogStaysOpen) {
    struct Case {
        std::string firstReply;  // empty: the server's own address
        std::string secondReply;
        std::size_t requests;
    };
    // The third field is how many requests reach this server. A refused first reply stops after
    // one request, and an empty second reply, an empty SessionId or text before it fails after
    // two.
    const Case cases[] = {
        {" \r\n", "", 1},
        {"FALSE", "", 1},
        {"No User", "", 1},
        {"", "  ", 2},
        {"", "SessionId=", 2},
        {"", "ok SessionId=ab12", 2},
        {"127.0.0.1:1", "SessionId=ab12", 1},  // the platform host does not answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstReply + " / " + c.secondReply);
        // Each case reuses the fixture, so the request and box counts are taken as differences
        // from before the click.
        firstReply_ = c.firstReply.empty() ? Host() : c.firstReply;
        secondReply_ = c.secondReply;
        const std::size_t before = server_.Requests().size();
        const std::size_t shown = boxes_.Shown().size();
        auto dialog = Open();
        Fill(dialog.get(), QStringLiteral("zhang"), QStringLiteral("pw"));
        Click(dialog.get(), "btnLogin");

        EXPECT_EQ(server_.Requests().size() - before, c.requests);
        ASSERT_EQ(boxes_.Shown().size(), shown + 1);
        const auto box = boxes_.Shown().back();
        EXPECT_EQ(box.text, kFailed);
        EXPECT_EQ(box.caption, u"提示");
        EXPECT_EQ(box.flags, 0x40040u);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->LoginOk());
        auto* user = Find<QLineEdit>(dialog.get(), "edtUser");
        // After a failure, the whole name is selected and focused, so typing replaces it.
        EXPECT_EQ(user->selectedText(), QStringLiteral("zhang"));
        EXPECT_EQ(dialog->focusWidget(), user);
        EXPECT_TRUE(Find<QPushButton>(dialog.get(), "btnLogin")->isEnabled());
    }
    // No failed attempt writes the user name to the settings.
    EXPECT_FALSE(Cfg().ValueExists(u"cfg", u"lu"));
}

TEST_F(LoginDialogTest, ASessionIdInAnyLetterCaseLogsIn) {
    // A lower-case key after another field still counts as a session id.
    secondReply_ = "result=1:sessionid=ab12";
    auto dialog = Open();
    Fill(dialog.get(), QStringLiteral("zhang"), QStringLiteral("pw"));
    Click(dialog.get(), "btnLogin");
    EXPECT_TRUE(dialog->LoginOk());
}

TEST_F(LoginDialogTest, EmptyNameOrPasswordIsAskedForAndNothingIsSent) {
    auto dialog = Open();
    // A name of only blanks and a tab counts as empty, and the focus goes to the empty field.
    Fill(dialog.get(), QStringLiteral(" \t"), QStringLiteral("pw"));
    Click(dialog.get(), "btnLogin");
    EXPECT_EQ(dialog->focusWidget(), Find<QLineEdit>(dialog.get(), "edtUser"));
    Fill(dialog.get(), QStringLiteral("zhang"), QString());
    Click(dialog.get(), "btnLogin");
    EXPECT_EQ(dialog->focusWidget(), Find<QLineEdit>(dialog.get(), "edtPassword"));

    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"用户名不能为空，请输入用户名！",
                                                       u"用户密码不能为空，请输入用户密码！"}));
    // Neither check sends a request.
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(LoginDialogTest, TheIntranetOptionPutsInBeforeBothHostsAndIsWrittenBackOff) {
    // Names under "localhost" reach this machine without a name server.
    WriteCfg(u"[cfg]\nlogurl=log.localhost:" + text::FromUtf8(std::to_string(server_.Port())) +
             u"\nil=1\n");
    firstReply_ = "platform.localhost:" + std::to_string(server_.Port());
    auto dialog = Open();
    // Even with il=1 stored, the box starts unticked and hidden, yet the prefix is still applied
    // to both hosts, as the Host headers show.
    EXPECT_FALSE(Find<QCheckBox>(dialog.get(), "chbUseInNet")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(dialog.get(), "chbUseInNet")->isHidden());
    Fill(dialog.get(), QStringLiteral("zhang"), QStringLiteral("pw"));
    Click(dialog.get(), "btnLogin");

    ASSERT_TRUE(dialog->LoginOk());
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Host"), "inlog.localhost:" + std::to_string(server_.Port()));
    EXPECT_EQ(requests[1].Header("Host"), "inplatform.localhost:" + std::to_string(server_.Port()));
    // The stored switch is written back as 0 after the login.
    EXPECT_EQ(Cfg().ReadString(u"cfg", u"il", u"?"), u"0");
}

TEST_F(LoginDialogTest, ARememberedPasswordIsStoredEncryptedAndFilledInAtTheNextStart) {
    {
        auto dialog = Open();
        // A password with non-ASCII characters and a blank checks that the encryption round-trips.
        Fill(dialog.get(), QStringLiteral("zhang"), QStringLiteral("秘密 pw"));
        // The settings button expands the dialog and changes its own caption.
        Click(dialog.get(), "btnCnfg");
        EXPECT_EQ(dialog->height(), TfLogin::kExpandedHeight);
        EXPECT_EQ(Find<QPushButton>(dialog.get(), "btnCnfg")->text(), QStringLiteral("设置(↑)"));
        testing::SaveScreenshot(dialog.get(), QStringLiteral("login_expanded"));
        QTest::mouseClick(Find<QCheckBox>(dialog.get(), "chbMemPwd"), Qt::LeftButton);
        Click(dialog.get(), "btnLogin");
        ASSERT_TRUE(dialog->LoginOk());
    }
    const std::u16string up = Cfg().ReadString(u"cfg", u"up", u"");
    // The stored value is the EncryptPassword output, compared after the same UTF-8 conversion.
    EXPECT_EQ(up, text::FromUtf8(EncryptPassword(u"秘密 pw")));
    EXPECT_EQ(Cfg().ReadString(u"cfg", u"mp", u"?"), u"1");
    {
        auto dialog = Open();
        EXPECT_EQ(dialog->height(), TfLogin::kCollapsedHeight);
        EXPECT_EQ(Find<QLineEdit>(dialog.get(), "edtUser")->text(), QStringLiteral("zhang"));
        auto* password = Find<QLineEdit>(dialog.get(), "edtPassword");
        EXPECT_EQ(password->text(), QStringLiteral("秘密 pw"));
        // Shown as the form was designed: one "*" a character.
        EXPECT_EQ(password->displayText(), QStringLiteral("*****"));
        // With the name and password filled in, the focus starts in the password field.
        EXPECT_EQ(dialog->focusWidget(), password);
        EXPECT_TRUE(Find<QCheckBox>(dialog.get(), "chbMemPwd")->isChecked());
        // Unticked: "mp" turns 0, the old value stays in the file but is no longer used.
        QTest::mouseClick(Find<QCheckBox>(dialog.get(), "chbMemPwd"), Qt::LeftButton);
        Click(dialog.get(), "btnLogin");
        ASSERT_TRUE(dialog->LoginOk());
    }
    EXPECT_EQ(Cfg().ReadString(u"cfg", u"mp", u"?"), u"0");
    // Unticking leaves the old encrypted value unchanged.
    EXPECT_EQ(Cfg().ReadString(u"cfg", u"up", u""), up);
    auto dialog = Open();
    // With mp=0 the stored value is not filled in.
    EXPECT_TRUE(Find<QLineEdit>(dialog.get(), "edtPassword")->text().isEmpty());
}

TEST_F(LoginDialogTest, WithoutASettingsFileTheDialogOpensEmpty) {
    fs::remove(LoginCfgPath());
    auto dialog = Open();
    EXPECT_TRUE(Find<QLineEdit>(dialog.get(), "edtUser")->text().isEmpty());
    EXPECT_TRUE(Find<QLineEdit>(dialog.get(), "edtPassword")->text().isEmpty());
    EXPECT_FALSE(Find<QCheckBox>(dialog.get(), "chbMemPwd")->isChecked());
    EXPECT_EQ(dialog->focusWidget(), Find<QLineEdit>(dialog.get(), "edtUser"));
    // Without a file, the log-in address falls back to kDefaultLogUrl.
    EXPECT_EQ(dialog->Cfg().LogUrl, kDefaultLogUrl);
    EXPECT_FALSE(dialog->Cfg().UseInNet);
}

TEST_F(LoginDialogTest, ADamagedRememberedPasswordIsReportedAndTheDialogStillOpens) {
    // "ZZ" is no hex digit pair. The error shows the value read with a 0x prefix, under the
    // caption zudu.
    WriteCfg(u"[cfg]\nlogurl=host.example\nlu=zhang\nup=ZZ\nmp=1\nil=1\n");
    auto dialog = Open();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, u"'0xZZ' is not a valid integer value");
    EXPECT_EQ(boxes_.Shown()[0].caption, u"zudu");
    EXPECT_EQ(dialog->Cfg().LogUrl, u"host.example");
    EXPECT_EQ(Find<QLineEdit>(dialog.get(), "edtUser")->text(), QStringLiteral("zhang"));
    EXPECT_TRUE(Find<QLineEdit>(dialog.get(), "edtPassword")->text().isEmpty());
    // The switches stored after the password keep their values.
    EXPECT_TRUE(dialog->Cfg().MemPwd);
    EXPECT_TRUE(dialog->Cfg().UseInNet);
    EXPECT_TRUE(Find<QCheckBox>(dialog.get(), "chbMemPwd")->isChecked());
    // The password typed again is the one remembered from now on.
    WriteCfg(u"[cfg]\nlogurl=" + text::FromUtf8(Host()) + u"\nlu=zhang\nup=ZZ\nmp=1\n");
    dialog = Open();
    Fill(dialog.get(), QStringLiteral("zhang"), QStringLiteral("pw"));
    Click(dialog.get(), "btnLogin");
    ASSERT_TRUE(dialog->LoginOk());
    EXPECT_EQ(Cfg().ReadString(u"cfg", u"mp", u"?"), u"1");
    // The newly typed password replaces the damaged value.
    EXPECT_EQ(Cfg().ReadString(u"cfg", u"up", u""), text::FromUtf8(EncryptPassword(u"pw")));
}

// The pass phrase of the program's settings changes after a password was remembered: the value
// is no password under the new phrase, is never sent, and is kept for the phrase it was written
// with.
TEST_F(LoginDialogTest, APasswordRememberedUnderAnotherPassPhraseIsReportedAndNeverSent) {
    const QString remembered = QStringLiteral("0123456789abcdef");  // whole blocks: no zero fill
    {
        auto dialog = Open();
        Fill(dialog.get(), QStringLiteral("zhang"), remembered);
        QTest::mouseClick(Find<QCheckBox>(dialog.get(), "chbMemPwd"), Qt::LeftButton);
        Click(dialog.get(), "btnLogin");
        ASSERT_TRUE(dialog->LoginOk());
    }
    const std::u16string up = Cfg().ReadString(u"cfg", u"up", u"");
    // A PassPhrase in the LogIn section of config.ini changes the phrase used to read "up".
    ini::IniFile config(folder_.File("config.ini"));
    config.WriteString(u"LogIn", u"PassPhrase", u"our own phrase");
    const std::size_t sent = server_.Requests().size();
    {
        auto dialog = Open();
        // Opening shows exactly one message, kUnreadablePasswordMessage.
        EXPECT_EQ(Messages(),
                  std::vector<std::u16string>{text::FromUtf8(kUnreadablePasswordMessage)});
        EXPECT_EQ(Find<QLineEdit>(dialog.get(), "edtUser")->text(), QStringLiteral("zhang"));
        EXPECT_TRUE(Find<QLineEdit>(dialog.get(), "edtPassword")->text().isEmpty());
        Click(dialog.get(), "btnLogin");
        EXPECT_EQ(Messages().back(), u"用户密码不能为空，请输入用户密码！");
        // The password field stays empty, so the click only asks for a password and sends nothing.
        EXPECT_EQ(server_.Requests().size(), sent);
        Click(dialog.get(), "btnCancel");
        EXPECT_FALSE(dialog->LoginOk());
    }
    // Cancelling leaves the value written under the old phrase in place.
    EXPECT_EQ(Cfg().ReadString(u"cfg", u"up", u""), up);
    // Removing the phrase restores the one the value was written with, so it reads back intact.
    config.DeleteKey(u"LogIn", u"PassPhrase");
    auto dialog = Open();
    EXPECT_EQ(Find<QLineEdit>(dialog.get(), "edtPassword")->text(), remembered);
}

TEST_F(LoginDialogTest, ASettingsFileThatCannotBeWrittenKeepsTheDialogOpen) {
    // 0444 makes the settings file read-only, so saving after a successful reply fails.
    fs::permissions(LoginCfgPath(), fs::perms(0444));
    auto dialog = Open();
    Fill(dialog.get(), QStringLiteral("zhang"), QStringLiteral("pw"));
    Click(dialog.get(), "btnLogin");
    // The message names the path that could not be written.
    EXPECT_EQ(Messages(), std::vector<std::u16string>{u"Unable to write to " +
                                                      text::FromUtf8(LoginCfgPath().string())});
    EXPECT_FALSE(dialog->LoginOk());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(LoginDialogTest, CancelWhileARequestHangsEndsTheWaitAtOnce) {
    // The first request blocks at the gate, so the dialog stays busy until cancelled.
    hang_ = true;
    auto dialog = Open();
    Fill(dialog.get(), QStringLiteral("zhang"), QStringLiteral("pw"));
    // Expanding first shows that the busy view returns to the collapsed height.
    Click(dialog.get(), "btnCnfg");
    bool sawBusy = false;
    // Looks in while the login waits for the server, then cancels.
    QTimer watcher;
    watcher.setInterval(10);
    // The timer runs while the login click is still waiting. sawBusy makes the checks and the
    // cancel happen once, after the first request has arrived.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (server_.Requests().empty() || sawBusy)
            return;
        sawBusy = true;
        EXPECT_TRUE(Find<QWidget>(dialog.get(), "pLoginHint")->isVisible());
        EXPECT_FALSE(Find<QPushButton>(dialog.get(), "btnLogin")->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(dialog.get(), "btnCancel")->isEnabled());
        EXPECT_EQ(dialog->height(), TfLogin::kCollapsedHeight);
        testing::SaveScreenshot(dialog.get(), QStringLiteral("login_busy"));
        Click(dialog.get(), "btnCancel");
    });
    watcher.start();
    Click(dialog.get(), "btnLogin");  // returns once the login has ended

    EXPECT_TRUE(sawBusy);
    // Cancelling rejects the dialog without any message box and hides the hint again.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->LoginOk());
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_FALSE(Find<QWidget>(dialog.get(), "pLoginHint")->isVisible());
}

TEST_F(LoginDialogTest, ARequestThatNeverAnswersEndsAsAFailedLogin) {
    hang_ = true;
    // A 300 ms read limit turns the blocked request into a normal failed login.
    limits_.Read = 300ms;
    auto dialog = Open();
    Fill(dialog.get(), QStringLiteral("zhang"), QStringLiteral("pw"));
    Click(dialog.get(), "btnLogin");
    // A timeout shows the same text as a refusal.
    EXPECT_EQ(Messages(), std::vector<std::u16string>{kFailed});
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(LoginDialogTest, EnterLogsInAndEscapeCancels) {
    auto dialog = Open();
    Fill(dialog.get(), QStringLiteral("zhang"), QStringLiteral("pw"));
    QTest::keyClick(Find<QLineEdit>(dialog.get(), "edtPassword"), Qt::Key_Return);
    EXPECT_TRUE(dialog->LoginOk());

    auto second = Open();
    QTest::keyClick(Find<QLineEdit>(second.get(), "edtPassword"), Qt::Key_Escape);
    EXPECT_EQ(second->result(), QDialog::Rejected);
    EXPECT_FALSE(second->isVisible());
    // Both requests come from the first dialog; Escape sends nothing.
    EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(LoginDialogTest, LoginThroughTheDialogGivesTheTrimmedUserAndCancelGivesFalse) {
    // The zero-delay timer runs only after LoginWithArguments has entered its modal loop.
    // WaitUntil then polls until the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
        QWidget* dialog = QApplication::activeModalWidget();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("zudu"));
        Fill(dialog, QStringLiteral(" zhang "), QStringLiteral("pw"));
        Click(dialog, "btnLogin");
    });
    std::u16string user;
    EXPECT_TRUE(LoginWithArguments({u"zudu"}, user, false));
    // The name is handed back trimmed.
    EXPECT_EQ(user, u"zhang");

    QTimer::singleShot(0, [] {
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
        Click(QApplication::activeModalWidget(), "btnCancel");
    });
    std::u16string none;
    // A cancel returns false and leaves the output string empty.
    EXPECT_FALSE(LoginWithArguments({u"zudu"}, none, false));
    EXPECT_TRUE(none.empty());
}

TEST_F(LoginDialogTest, TheCommandLineUserLogsInWithoutDialogOrPlatformRequest) {
    std::u16string user;
    EXPECT_TRUE(LoginWithArguments({u"zudu", u"-tsuser", u"-user:zhang", u"-x"}, user, false));
    // Worked example: the name after "-user:" and the following argument are joined by a blank,
    // giving "zhang -x", with no dialog and no request.
    EXPECT_EQ(user, u"zhang -x");
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace zudu::ui
