/*
 * Tests logging in to and keeping alive a session with a local HTTP server, whose settings are
 * read from config.ini in a temporary program folder. The fixture's "/dict" handler answers every
 * request with reply_ and status_, read when each request arrives, so a test can change them
 * between calls; slow_ holds the reply until release_ opens. LoginLocalServer sends act=login with
 * an account and stores the reply in the shared SessionId. KeepLocalSession sends act=keep with
 * SessionId as it stands and leaves it unchanged. Because SessionId is shared, it is cleared
 * before and after every test.
 */
#include "lookup/local_session.h"

#include <gtest/gtest.h>

#include "foundation/shared_state.h"
#include "foundation/stored_password.h"
#include "platform/text/code_page.h"
#include "tests/platform/net/support/local_http_server.h"
#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

using namespace std::chrono_literals;
using testing::Gate;
using testing::LocalHttpServer;
using testing::TempProgramFolder;

class LocalSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SessionId.clear();
        server_.Server().Get("/dict", [this](const httplib::Request&, httplib::Response& response) {
            // A slow reply waits on the gate, which lets a test exceed a read time-out.
            if (slow_)
                release_.WaitOpen();
            response.status = status_;
            response.set_content(reply_, "text/plain");
        });
        server_.Start();
    }

    void TearDown() override {
        // The gate opens before Stop, so a handler still waiting can return.
        release_.Open();
        server_.Stop();
        SessionId.clear();
    }

    // config.ini with the server's address and the given further lines, in code page 936.
    void WriteConfig(const std::u16string& moreLines) {
        // The base ends in "/dict?" so that the request's parameters follow directly.
        const std::u16string base = text::AnsiToWide(server_.BaseUrl()) + u"/dict?";
        folder_.WriteFile("config.ini",
                          text::WideToAnsi(u"[Url]\r\nVuzerivuRoot=" + base + u"\r\n" + moreLines));
    }

    std::vector<std::string> Targets() const { return server_.Targets(); }

    TempProgramFolder folder_;
    LocalHttpServer server_;
    Gate release_;
    std::string reply_ = "s-1";
    int status_ = 200;
    bool slow_ = false;
};

TEST_F(LocalSessionTest, LoginWithTheDefaultAccountKeepsTheSessionId) {
    // No account comes from the call or the settings, so the default user name and password go
    // out, and the reply "s-1" becomes the session.
    WriteConfig(u"");
    LoginLocalServer(u"", u"");

    EXPECT_EQ(SessionId, u"s-1");
    EXPECT_EQ(Targets(), std::vector<std::string>{"/dict?act=login&user_name=pm&password=123"});
    const auto request = server_.Requests().at(0);
    EXPECT_EQ(request.Header("User-Agent"),
              "Mozilla/4.0   (compatible;   MSIE   6.0;   Windows   98;   Maxthon)");
    EXPECT_EQ(request.Header("Content-Encoding"), "UTF-8");
    EXPECT_EQ(request.Header("Accept-Encoding"), "UTF-8");
}

// The diagnostic line shows the full login address with the password replaced by "***", while the
// request itself carries the real one.
TEST_F(LocalSessionTest, TheDiagnosticLineShowsTheAddressButNotThePassword) {
    WriteConfig(u"[LogIn]\r\nUserName=reader\r\npassword=s3cret\r\n");
    LoginLocalServer(u"", u"");

    EXPECT_EQ(DiagnosticLine, u"登录URL：" + text::AnsiToWide(server_.BaseUrl()) +
                                  u"/dict?act=login&user_name=reader&password=***");
    EXPECT_EQ(Targets(),
              std::vector<std::string>{"/dict?act=login&user_name=reader&password=s3cret"});
}

TEST_F(LocalSessionTest, AStoredPasswordInItsEncryptedFormGoesOutDecrypted) {
    // The password setting holds EncryptPassword's output, and the request carries the plain text
    // again.
    WriteConfig(u"[LogIn]\r\nUserName=reader\r\npassword=" +
                text::AnsiToWide(EncryptPassword(u"s3cret")) + u"\r\n");
    LoginLocalServer(u"", u"");

    EXPECT_EQ(Targets(),
              std::vector<std::string>{"/dict?act=login&user_name=reader&password=s3cret"});
}

// Each case starts from "earlier". Only a reply of exactly "0" empties SessionId; "0\r\n", "00"
// and " 0" are kept untrimmed, and 8-bit replies are converted through the code page.
TEST_F(LocalSessionTest, TheServersReplyBecomesTheSessionIdUnlessItIsExactlyZero) {
    const struct {
        std::string reply;
        std::u16string sessionId;
    } cases[] = {
        {"0", u""},    {"0\r\n", u"0\r\n"}, {"00", u"00"},
        {" 0", u" 0"}, {"\xd6\xd0", u"中"},  // 8-bit text in the program's code page
    };
    WriteConfig(u"");
    for (const auto& c : cases) {
        SessionId = u"earlier";
        reply_ = c.reply;
        LoginLocalServer(u"", u"");
        EXPECT_EQ(SessionId, c.sessionId) << c.reply;
    }
}

TEST_F(LocalSessionTest, AccountValuesArePercentEncodedAsUtf8) {
    // "张三 a+b" becomes UTF-8 bytes with the space as %20. '+' and '@' pass unchanged, while '&' in
    // the password becomes %26 so it cannot start a new parameter.
    WriteConfig(u"[LogIn]\r\nUserName=张三 a+b\r\npassword=p@ss&1\r\n");
    LoginLocalServer(u"", u"");
    EXPECT_EQ(Targets(),
              std::vector<std::string>{
                  "/dict?act=login&user_name=%E5%BC%A0%E4%B8%89%20a+b&password=p@ss%261"});
}

TEST_F(LocalSessionTest, TheCallersAccountWinsOverTheSettings) {
    WriteConfig(u"[LogIn]\r\nUserName=other\r\npassword=999\r\n");
    // The caller's name and password replace both settings.
    LoginLocalServer(u"me", u"mine");
    EXPECT_EQ(Targets(), std::vector<std::string>{"/dict?act=login&user_name=me&password=mine"});
}

TEST_F(LocalSessionTest, AnAccountWithAnEmptyPartIsNotSent) {
    // First an empty user name, then an empty password from the caller: neither sends a request,
    // and no session is set.
    WriteConfig(u"[LogIn]\r\nUserName=\r\n");
    LoginLocalServer(u"", u"");
    LoginLocalServer(u"me", u"");
    EXPECT_TRUE(Targets().empty());
    EXPECT_EQ(SessionId, u"");
}

TEST_F(LocalSessionTest, TheFactoryPasswordIsASettingOfItsOwn) {
    // DefaultPassword replaces the built-in password when no "password" key exists. The second
    // config adds one, which then wins.
    WriteConfig(u"[LogIn]\r\nDefaultPassword=456\r\n");
    LoginLocalServer(u"", u"");
    WriteConfig(u"[LogIn]\r\nDefaultPassword=456\r\npassword=789\r\n");
    LoginLocalServer(u"", u"");
    EXPECT_EQ(Targets(), (std::vector<std::string>{"/dict?act=login&user_name=pm&password=456",
                                                   "/dict?act=login&user_name=pm&password=789"}));
}

TEST_F(LocalSessionTest, WithoutABaseAddressNoRequestIsMade) {
    // First there is no [Url] section, then an empty VuzerivuRoot; neither makes a request.
    folder_.WriteFile("config.ini", "[LogIn]\r\nUserName=pm\r\npassword=1\r\n");
    LoginLocalServer(u"", u"");
    folder_.WriteFile("config.ini", "[Url]\r\nVuzerivuRoot=\r\n");
    LoginLocalServer(u"", u"");
    EXPECT_TRUE(Targets().empty());
    EXPECT_EQ(SessionId, u"");
}

TEST_F(LocalSessionTest, AFailedLoginKeepsTheSessionIdItHad) {
    WriteConfig(u"");
    SessionId = u"earlier";
    // A status of 500 is a failed login, and the earlier session stays.
    status_ = 500;
    LoginLocalServer(u"", u"");
    EXPECT_EQ(SessionId, u"earlier");
}

TEST_F(LocalSessionTest, AServerSlowerThanTheReadTimeOutLeavesNoSession) {
    WriteConfig(u"");
    slow_ = true;
    // The handler holds its reply past the 200 ms read time-out. The request is made once, but
    // SessionId stays empty.
    LoginLocalServer(u"", u"", {.ReadTimeout = 200ms});
    EXPECT_EQ(SessionId, u"");
    EXPECT_EQ(Targets().size(), 1u);
}

TEST_F(LocalSessionTest, KeepAliveSendsTheSessionIdAsItStands) {
    WriteConfig(u"");
    SessionId = u"abc-1";
    KeepLocalSession();
    // The id is sent unchanged apart from percent-encoding, so CR and LF go out as %0D%0A.
    SessionId = u"0\r\n";
    KeepLocalSession();
    EXPECT_EQ(Targets(), (std::vector<std::string>{"/dict?act=keep&session_id=abc-1",
                                                   "/dict?act=keep&session_id=0%0D%0A"}));
    const auto request = server_.Requests().at(0);
    EXPECT_EQ(request.Header("User-Agent"),
              "Mozilla/4.0   (compatible;   MSIE   6.0;   Windows   98;   Maxthon)");
    // KeepLocalSession leaves SessionId as it was.
    EXPECT_EQ(SessionId, u"0\r\n");
}

TEST_F(LocalSessionTest, KeepAliveToAServerThatIsGoneFailsSilently) {
    WriteConfig(u"");
    LoginLocalServer(u"", u"");
    ASSERT_EQ(SessionId, u"s-1");
    // With the server stopped, both keep-alives fail without throwing, the second with a 100 ms
    // read time-out, and the session stays.
    server_.Stop();
    KeepLocalSession();
    KeepLocalSession({.ReadTimeout = 100ms});
    EXPECT_EQ(SessionId, u"s-1");
}

TEST_F(LocalSessionTest, KeepAliveWithoutABaseAddressFailsSilently) {
    // An empty config.ini has no base address, so nothing is sent and SessionId is untouched.
    folder_.WriteFile("config.ini", "");
    SessionId = u"s-1";
    KeepLocalSession();
    EXPECT_TRUE(Targets().empty());
    EXPECT_EQ(SessionId, u"s-1");
}

}  // namespace
}  // namespace zudu
