/*
 * Drives FtpClient against a LocalFtpServer on the loopback address inside a temporary program
 * folder. One session creates folders, uploads, appends, lists and downloads. Other tests check
 * that an abort stops a running transfer, that a silent server times out, and that each failure
 * raises FtpError with a Chinese message. The fixture builds the folder, the server root and the
 * server in that order, and SetUp points the client at the server with its user name and password.
 */
#include "platform/net/ftp_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/text/utf8.h"
#include "tests/support/local_ftp_server.h"
#include "tests/support/temp_program_folder.h"

namespace zudu::net {
namespace {

namespace fs = std::filesystem;

// Reads a whole file in binary mode, so uploads and downloads can be compared byte for byte.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FtpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root);
        client.Host = "127.0.0.1";
        client.Port = server.Port();
        client.Username = text::FromUtf8(server.Options().User);
        client.Password = text::FromUtf8(server.Options().Password);
        client.Encoding = RemoteEncoding::Utf8;
    }

    testing::TempProgramFolder folder;
    fs::path root = folder.File("root");
    // Members are built in declaration order before SetUp runs, so the comma expression creates
    // root before the server starts serving it.
    testing::LocalFtpServer server{(fs::create_directories(folder.File("root")), root)};
    FtpClient client;
};

TEST_F(FtpClientTest, FoldersFilesAndListsOnOneLogin) {
    std::vector<std::u16string> statuses;
    bool disconnected = false;
    client.OnStatus = [&](const std::u16string& status) { statuses.push_back(status); };
    client.OnDisconnected = [&] { disconnected = true; };
    client.Connect();
    ASSERT_TRUE(client.Connected());
    client.MakeDir(u"/jobs");
    client.ChangeDir(u"/jobs");
    // A failed command throws FtpError but keeps the session, and the current folder is still
    // /jobs afterwards.
    EXPECT_THROW(client.MakeDir(u"/jobs"), FtpError);  // exists already
    EXPECT_THROW(client.ChangeDir(u"/missing"), FtpError);
    EXPECT_EQ(client.CurrentDir(), u"/jobs");

    std::ofstream(folder.File("a b#1.txt"), std::ios::binary) << "first";
    // An empty remote name uploads under the local name into the current folder, and the space and
    // "#" in it must survive.
    client.Put(folder.File("a b#1.txt"), u"", false);
    std::ofstream(folder.File("more.txt"), std::ios::binary) << "+more";
    // With the last argument true, this upload appends to the named file, giving first+more.
    client.Put(folder.File("more.txt"), u"a b#1.txt", true);
    EXPECT_EQ(ReadBytes(root / "jobs/a b#1.txt"), "first+more");
    EXPECT_EQ(client.List(), (std::vector<std::u16string>{u"a b#1.txt"}));

    client.Get(u"/jobs/a b#1.txt", folder.File("back.txt"), false, false);
    EXPECT_EQ(ReadBytes(folder.File("back.txt")), "first+more");
    // The local file now exists, and the same Get onto it throws.
    EXPECT_THROW(client.Get(u"/jobs/a b#1.txt", folder.File("back.txt"), false, false), FtpError);

    client.Disconnect();
    EXPECT_FALSE(client.Connected());
    EXPECT_TRUE(disconnected);
    EXPECT_THROW(client.List(), FtpError);
    // No status text may contain the password.
    for (const std::u16string& status : statuses)
        EXPECT_EQ(status.find(client.Password), std::u16string::npos);
}

TEST_F(FtpClientTest, AbortEndsATransferUnderWay) {
    // The throttled server and the 4 MiB file keep the download running well past the 64 KiB at
    // which OnWork aborts it.
    testing::LocalFtpServer slow(root, {.WriteLimit = 256 * 1024});
    client.Port = slow.Port();
    std::ofstream(root / "big.bin", std::ios::binary) << std::string(4 * 1024 * 1024, 'x');
    client.OnWork = [&](WorkMode, std::int64_t count) {
        if (count > 64 * 1024)
            client.Abort();
    };
    client.Connect();
    try {
        client.Get(u"/big.bin", folder.File("big.bin"), true, false);
        FAIL() << "the transfer was not aborted";
    } catch (const FtpError& error) {
        EXPECT_STREQ(error.what(), "传输已中止");
    }
    // An aborted download leaves no partial local file.
    EXPECT_FALSE(fs::exists(folder.File("big.bin")));
}

TEST_F(FtpClientTest, ServerThatNeverGreetsFailsWithinTheTimeOut) {
    testing::LocalFtpServer silent(root);
    client.Port = silent.Port();
    // Paused, the server sends no greeting, so only the one-second timeout can end Connect; 20
    // seconds is a loose upper bound.
    silent.Pause();
    client.ResponseTimeout = std::chrono::seconds(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(client.Connect(), FtpError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(client.Connected());
}

// A failure reads in Chinese first; the library's words, which name the server's reply code or
// the time waited, follow it in brackets.
TEST_F(FtpClientTest, FailuresAreToldInChineseWithTheReasonAfterThem) {
    testing::LocalFtpServer silent(root);
    silent.Pause();
    const struct {
        const char* what;
        std::function<void(FtpClient&)> fail;
        std::string start;
        std::string reason;
    } cases[] = {
        {"wrong password",
         [](FtpClient& c) {
             c.Password = u"wrong";
             c.Connect();
         },
         "FTP 服务器拒绝登录，请检查用户名和密码（", "530"},
        {"silent server",
         [&](FtpClient& c) {
             c.Port = silent.Port();
             c.ResponseTimeout = std::chrono::seconds(1);
             c.Connect();
         },
         "FTP 服务器没有在限定时间内应答（", "timeout"},
        {"missing file",
         [&](FtpClient& c) {
             c.Connect();
             c.Get(u"/missing.doc", folder.File("missing.doc"), true, false);
         },
         "FTP 服务器上没有这个文件或文件夹", ""},
        {"no connection", [](FtpClient& c) { c.List(); }, "没有连接 FTP 服务器", ""},
        {"no host",
         [](FtpClient& c) {
             c.Host.clear();
             c.Connect();
         },
         "没有设置 FTP 服务器的地址", ""},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh client with the fixture's address and credentials but the default
        // Encoding, so no state carries over from one case to the next.
        FtpClient fresh;
        fresh.Host = client.Host;
        fresh.Port = client.Port;
        fresh.Username = client.Username;
        fresh.Password = client.Password;
        try {
            c.fail(fresh);
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const FtpError& error) {
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with(c.start)) << c.what << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
            // A bracketed reason is present exactly when the message ends with the full-width
            // closing bracket, so the three cases with an empty reason must not end with one.
            EXPECT_EQ(c.reason.empty(), !message.ends_with("）")) << c.what << ": " << message;
        }
    }
}

}  // namespace
}  // namespace zudu::net
