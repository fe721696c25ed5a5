#include "server/ftp_sock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "foundation/shared_state.h"
#include "platform/ini/ini_file.h"
#include "platform/text/utf8.h"
#include "server/error_records.h"
#include "server/ftp_settings.h"
#include "tests/support/local_ftp_server.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::u16string U(const char* utf8) {
    return text::FromUtf8(utf8);
}

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    return bytes;
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct WorkLog {
    std::mutex mutex;
    std::vector<std::int64_t> begins, works;
    int ends = 0;
};

class FtpSockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", folder.File("config-home").c_str(), 1);
        WriteBytes(root / "58/Src/report.doc", source);
        WriteBytes(root / "58/Tar/report-en.docx", target);
        UseServer(*server);
        SelectedFileId = 0;
        ErrorRecordName.clear();
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    void UseServer(const testing::LocalFtpServer& ftp) {
        WriteFtpSetting(u"Host", u"127.0.0.1");
        WriteFtpSetting(u"Port", text::FromUtf8(std::to_string(ftp.Port())));
        WriteFtpSetting(u"UserName", text::FromUtf8(ftp.Options().User));
        WriteFtpSetting(u"PasWord", text::FromUtf8(ftp.Options().Password));
    }

    // Runs a download worker for job 58 as the document list does, and waits for it.
    std::u16string Download(const std::u16string& srcName, const std::u16string& tarName,
                            bool resume = false,
                            std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        TFtpSock worker;
        worker.EnsureFtp();
        worker.Ftp()->ResponseTimeout = timeout;
        worker.SetOnWorkBegin([this](net::WorkMode, std::int64_t max) {
            std::lock_guard lock(log.mutex);
            log.begins.push_back(max);
        });
        worker.SetOnWork([this](net::WorkMode, std::int64_t count) {
            std::lock_guard lock(log.mutex);
            log.works.push_back(count);
        });
        worker.SetOnWorkEnd([this](net::WorkMode) {
            std::lock_guard lock(log.mutex);
            ++log.ends;
        });
        worker.SetResume(resume);
        worker.SetSrcName(srcName);
        worker.SetSrcLocalDir(text::FromUtf8((local / "58/Src").string()));
        worker.SetTarName(tarName);
        worker.SetTarLocalDir(text::FromUtf8((local / "58/Tar").string()));
        worker.SetDownload(true);
        worker.SetFileId(58);
        worker.Resume();
        while (!worker.Terminated())
            std::this_thread::sleep_for(10ms);
        return worker.FResultText;
    }

    testing::TempProgramFolder folder;
    fs::path root = folder.File("ftp-root");
    fs::path local = folder.File("downloads");
    std::string source = Pattern(300 * 1024 + 7);
    std::string target = Pattern(4096);
    std::unique_ptr<testing::LocalFtpServer> server =
        (fs::create_directories(folder.File("ftp-root")),
         std::make_unique<testing::LocalFtpServer>(folder.File("ftp-root")));
    testing::RecordingMessageBoxes boxes;
    WorkLog log;
};

TEST_F(FtpSockTest, DownloadsTheJobsFilesWithWorkEvents) {
    EXPECT_EQ(Download(u"report.doc", u"report-en.docx"), u"");
    EXPECT_EQ(ReadBytes(local / "58/Src/report.doc"), source);
    EXPECT_EQ(ReadBytes(local / "58/Tar/report-en.docx"), target);
    EXPECT_FALSE(fs::exists(local / "58/Src/report.doc.part"));
    EXPECT_EQ(ErrorRecordName, u".docx");
    EXPECT_EQ(log.begins, (std::vector<std::int64_t>{static_cast<std::int64_t>(source.size()),
                                                     static_cast<std::int64_t>(target.size())}));
    EXPECT_EQ(log.ends, 2);
    EXPECT_TRUE(std::is_sorted(log.works.begin(), log.works.end() - 1));
    EXPECT_EQ(log.works.back(), static_cast<std::int64_t>(target.size()));
    EXPECT_TRUE(boxes.Shown().empty());

    // Without resume an existing local file is replaced.
    WriteBytes(local / "58/Src/report.doc", "old");
    EXPECT_EQ(Download(u"report.doc", u""), u"");
    EXPECT_EQ(ReadBytes(local / "58/Src/report.doc"), source);
}

TEST_F(FtpSockTest, ChineseNamesTravelInTheServersCodePage) {
    testing::LocalFtpServer gbk(root, {.Encoding = "gbk"});
    UseServer(gbk);
    const std::string name = "合同.doc";
    // The server keeps the name as its file system spells it.
    WriteBytes(root / "58/Src" / name, "contract");
    EXPECT_EQ(Download(U(name.c_str()), u""), u"");
    EXPECT_EQ(ReadBytes(local / "58/Src" / name), "contract");
}

TEST_F(FtpSockTest, LoginFailures) {
    WriteFtpSetting(u"Host", u"");
    EXPECT_EQ(Download(u"report.doc", u""), U("登录失败"));
    EXPECT_TRUE(boxes.Shown().empty());

    UseServer(*server);
    WriteFtpSetting(u"PasWord", u"wrong");
    EXPECT_EQ(Download(u"report.doc", u""), U("登录失败"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find(u"530"), std::u16string::npos);
    EXPECT_EQ(boxes.Shown()[0].text.find(u"wrong"), std::u16string::npos);

    WriteFtpSetting(u"Port", u"twenty-one");
    EXPECT_EQ(Download(u"report.doc", u""), U("登录失败"));
    EXPECT_FALSE(fs::exists(local / "58/Src/report.doc"));
}

TEST_F(FtpSockTest, FailedSourceStopsBeforeTheTargetAndLeavesNothing) {
    EXPECT_EQ(Download(u"missing.doc", u"report-en.docx"), U("原稿下载失败 "));
    EXPECT_FALSE(fs::exists(local / "58/Src/missing.doc"));
    EXPECT_FALSE(fs::exists(local / "58/Src/missing.doc.part"));
    EXPECT_FALSE(fs::exists(local / "58/Tar/report-en.docx"));
    EXPECT_EQ(Download(u"report.doc", u"missing.docx"), U("译稿下载失败"));
}

TEST_F(FtpSockTest, NamesThatAreNoPlainFileNameAreRefused) {
    WriteBytes(root / "58/evil.doc", "evil");
    for (const char16_t* name : {u"../evil.doc", u"..", u"a/b.doc", u"a\\b.doc"}) {
        EXPECT_EQ(Download(name, u""), U("原稿下载失败 ")) << text::ToUtf8(name);
    }
    EXPECT_FALSE(fs::exists(local / "58/evil.doc"));
    // A link at the chosen name is not written through.
    fs::create_directories(local / "58/Src");
    WriteBytes(folder.File("elsewhere.doc"), "keep");
    fs::create_symlink(folder.File("elsewhere.doc"), local / "58/Src/report.doc");
    EXPECT_EQ(Download(u"report.doc", u""), U("原稿下载失败 "));
    EXPECT_EQ(ReadBytes(folder.File("elsewhere.doc")), "keep");
}

TEST_F(FtpSockTest, TargetThatCannotBeWrittenFailsTheDownload) {
    fs::create_directories(local / "58/Src");
    if (::geteuid() != 0) {
        fs::permissions(local / "58/Src", fs::perms::owner_read | fs::perms::owner_exec);
    } else if (::mknod((local / "58/Src/report.doc.part").c_str(), S_IFCHR | 0666, makedev(1, 7)) !=
               0) {
        // The superuser writes into read-only folders; a full disk (the kernel's /dev/full)
        // needs a device node, which this system does not allow.
        GTEST_SKIP() << "no way to make a write fail here";
    }
    EXPECT_EQ(Download(u"report.doc", u"report-en.docx"), U("原稿下载失败 "));
    fs::permissions(local / "58/Src", fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(local / "58/Src/report.doc"));
    EXPECT_FALSE(fs::exists(local / "58/Tar/report-en.docx"));
}

TEST_F(FtpSockTest, TransferCutMidwayIsResumedAndItsRecordRemoved) {
    const std::string big = Pattern(2 * 1024 * 1024);
    WriteBytes(root / "58/Src/big.doc", big);
    auto slow = std::make_unique<testing::LocalFtpServer>(
        root, testing::FtpServerOptions{.WriteLimit = 512 * 1024});
    UseServer(*slow);
    std::thread cut([&] {
        const fs::path partial = local / "58/Src/big.doc.part";
        std::error_code error;
        while (!fs::exists(partial, error) || fs::file_size(partial, error) < 300 * 1024)
            std::this_thread::sleep_for(5ms);
        slow->Kill();
    });
    EXPECT_EQ(Download(u"big.doc", u""), U("原稿下载失败 "));
    cut.join();
    const auto cutAt = fs::file_size(local / "58/Src/big.doc.part");
    EXPECT_GT(cutAt, 0u);
    EXPECT_LT(cutAt, big.size());
    EXPECT_FALSE(fs::exists(local / "58/Src/big.doc"));

    folder.WriteFile("Error.txt", "58%*%.doc\r\n59%*%.doc\r\n");
    UseServer(*server);
    EXPECT_EQ(Download(u"big.doc", u"", true), u"");
    EXPECT_EQ(ReadBytes(local / "58/Src/big.doc"), big);
    EXPECT_LT(log.works.back(), static_cast<std::int64_t>(big.size()));  // only the rest moved
    EXPECT_EQ(folder.ReadFile("Error.txt"), "59%*%.doc\r\n");
}

TEST_F(FtpSockTest, ServerThatStopsAnsweringEndsTheTransfer) {
    WriteBytes(root / "58/Src/big.doc", Pattern(4 * 1024 * 1024));
    auto slow = std::make_unique<testing::LocalFtpServer>(
        root, testing::FtpServerOptions{.WriteLimit = 256 * 1024});
    UseServer(*slow);
    std::thread pause([&] {
        std::error_code error;
        while (fs::file_size(local / "58/Src/big.doc.part", error) < 64 * 1024 || error)
            std::this_thread::sleep_for(5ms);
        slow->Pause();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Download(u"big.doc", u"", false, 2s), U("原稿下载失败 "));
    pause.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

TEST_F(FtpSockTest, CancelEndsALogInTheServerNeverAnswers) {
    server->Pause();
    TFtpSock worker;
    worker.EnsureFtp();
    std::atomic<bool> connecting{false};
    worker.SetOnStatus([&](const std::u16string& status) {
        if (status == U("正在连接服务器."))
            connecting = true;
    });
    worker.SetSrcName(u"report.doc");
    worker.SetSrcLocalDir(text::FromUtf8((local / "58/Src").string()));
    worker.SetDownload(true);
    worker.SetFileId(58);
    worker.Resume();
    while (!connecting)
        std::this_thread::sleep_for(5ms);
    const auto start = std::chrono::steady_clock::now();
    worker.Cancel();
    while (!worker.Terminated())
        std::this_thread::sleep_for(10ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s) << "the silent server was waited for";
    EXPECT_EQ(worker.FResultText, U("传输已取消"));
    EXPECT_TRUE(boxes.Shown().empty()) << "a log-in given up is no failure to report";
    EXPECT_FALSE(fs::exists(local / "58/Src/report.doc"));
}

TEST_F(FtpSockTest, PasswordIsKeptSealedAndTheAccountTestReportsFailure) {
    const std::string settings = folder.ReadFile("config.ini");
    EXPECT_EQ(settings.find("s3cret-pass"), std::string::npos);
    EXPECT_NE(settings.find("PasWord=sealed:"), std::string::npos);
    EXPECT_EQ(ReadFtpSetting(u"PasWord"), u"s3cret-pass");
    // A password written by hand in clear still works.
    ini::IniFile(folder.File("config.ini")).WriteString(u"FTP", u"PasWord", u"s3cret-pass");
    net::FtpClient client;
    EXPECT_TRUE(ConnectFtp(client));
    EXPECT_TRUE(client.Connected());
    EXPECT_TRUE(boxes.Shown().empty());

    WriteFtpSetting(u"Port", u"1");
    net::FtpClient refused;
    EXPECT_FALSE(ConnectFtp(refused));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, U("连不上服务器"));
}

TEST_F(FtpSockTest, UploadPutsTheFilesIntoTheJobsFolders) {
    WriteBytes(folder.File("out/src.doc"), "source text");
    WriteBytes(folder.File("out/tar.doc"), "target text");
    TFtpSock worker;
    worker.EnsureFtp();
    worker.FUpload = true;
    worker.SetFileId(77);
    worker.SetSrcName(text::FromUtf8(folder.File("out/src.doc").string()));
    worker.SetTarName(text::FromUtf8(folder.File("out/tar.doc").string()));
    worker.SetTarLocalDir(u"renamed.doc");
    worker.Execute();
    EXPECT_EQ(worker.FResultText, u"");
    EXPECT_EQ(ReadBytes(root / "77/Src/src.doc"), "source text");
    EXPECT_EQ(ReadBytes(root / "77/Tar/renamed.doc"), "target text");
}

TEST_F(FtpSockTest, UpdateCheckComparesVersions) {
    struct Case {
        const char* local;
        const char* remote;
        bool newer;
    };
    for (const Case c : {Case{"5", "6", true}, Case{"6", "6", false}, Case{"6", nullptr, false},
                         Case{"x", "0", true}}) {
        folder.WriteFile("update.ini", std::string("[UPDATE_CONFIG]\r\nver=") + c.local + "\r\n");
        if (c.remote)
            WriteBytes(root / "yw/update_rilo.ini",
                       std::string("[UPDATE_CONFIG]\r\nver=") + c.remote + "\r\n");
        else
            WriteBytes(root / "yw/update_rilo.ini", "[UPDATE_CONFIG]\r\n");
        TFtpSock worker;
        worker.FCheckUpdate = true;
        worker.FUpdateHost = "127.0.0.1";
        worker.FUpdateUser = server->Options().User;
        worker.FUpdatePassword = server->Options().Password;
        worker.FUpdatePort = std::to_string(server->Port());
        worker.Execute();
        EXPECT_EQ(worker.FCheckUpdate, c.newer) << c.local << " " << (c.remote ? c.remote : "-");
        EXPECT_EQ(worker.FResultText, u"");
        EXPECT_TRUE(worker.Terminated());
    }
}

TEST(ErrorRecordsTest, RecordsAreAddedAndRemovedByIdAndName) {
    testing::TempProgramFolder folder;
    EXPECT_THROW(RemoveErrorRecord(u"58", u".doc"), std::runtime_error);
    EXPECT_THROW(AddErrorRecord(), std::runtime_error);

    folder.WriteFile("Error.txt", "58%*%.doc\r\n59%*%.doc\r\n58%*%.docx\r\nno separator\r\n");
    EXPECT_FALSE(RemoveErrorRecord(u"58", u".doc"));
    EXPECT_EQ(folder.ReadFile("Error.txt"), "59%*%.doc\r\n58%*%.docx\r\nno separator\r\n");
    SelectedFileId = 60;
    ErrorRecordName = u".pdf";
    EXPECT_FALSE(AddErrorRecord());
    EXPECT_EQ(folder.ReadFile("Error.txt"),
              "59%*%.doc\r\n58%*%.docx\r\nno separator\r\n60%*%.pdf\r\n");
}

}  // namespace
}  // namespace zudu
