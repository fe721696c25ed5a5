#include "platform/net/ftp_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/text/utf8.h"
#include "tests/support/local_ftp_server.h"
#include "tests/support/temp_program_folder.h"

namespace zudu::net {
namespace {

namespace fs = std::filesystem;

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
    EXPECT_THROW(client.MakeDir(u"/jobs"), FtpError);  // exists already
    EXPECT_THROW(client.ChangeDir(u"/missing"), FtpError);
    EXPECT_EQ(client.CurrentDir(), u"/jobs");

    std::ofstream(folder.File("a b#1.txt"), std::ios::binary) << "first";
    client.Put(folder.File("a b#1.txt"), u"", false);
    std::ofstream(folder.File("more.txt"), std::ios::binary) << "+more";
    client.Put(folder.File("more.txt"), u"a b#1.txt", true);
    EXPECT_EQ(ReadBytes(root / "jobs/a b#1.txt"), "first+more");
    EXPECT_EQ(client.List(), (std::vector<std::u16string>{u"a b#1.txt"}));

    client.Get(u"/jobs/a b#1.txt", folder.File("back.txt"), false, false);
    EXPECT_EQ(ReadBytes(folder.File("back.txt")), "first+more");
    EXPECT_THROW(client.Get(u"/jobs/a b#1.txt", folder.File("back.txt"), false, false), FtpError);

    client.Disconnect();
    EXPECT_FALSE(client.Connected());
    EXPECT_TRUE(disconnected);
    EXPECT_THROW(client.List(), FtpError);
    for (const std::u16string& status : statuses)
        EXPECT_EQ(status.find(client.Password), std::u16string::npos);
}

TEST_F(FtpClientTest, AbortEndsATransferUnderWay) {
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
        EXPECT_STREQ(error.what(), "Transfer aborted");
    }
    EXPECT_FALSE(fs::exists(folder.File("big.bin")));
}

TEST_F(FtpClientTest, ServerThatNeverGreetsFailsWithinTheTimeOut) {
    testing::LocalFtpServer silent(root);
    client.Port = silent.Port();
    silent.Pause();
    client.ResponseTimeout = std::chrono::seconds(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(client.Connect(), FtpError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(client.Connected());
}

}  // namespace
}  // namespace zudu::net
