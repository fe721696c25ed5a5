// Speed of the job list and of FTP downloads; run by hand (the tests run its smallest cases once).
//
//   ListPage/<page>: one page of a 10,000-job list: the paged statement through the database
//   interface (a real HTTP peer answering from SQLite) and the drawing of the page into a pane.
//   FtpDownload/client and FtpDownload/curl_cli: 100 MB from a local FTP server, once by the
//   program's FTP client and once by curl's command-line client, on the same server.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <memory>

#include "foundation/shared_state.h"
#include "platform/ini/ini_file.h"
#include "platform/net/ftp_client.h"
#include "platform/rich/main_window_styles.h"
#include "platform/text/utf8.h"
#include "server/document_search.h"
#include "server/file_manage.h"
#include "tests/server/support/platform_fakes.h"
#include "tests/support/local_ftp_server.h"
#include "tests/support/temp_program_folder.h"

extern char** environ;

namespace zudu {
namespace {

namespace fs = std::filesystem;
constexpr size_t kDownloadSize = 100 * 1024 * 1024;

struct ListFixture {
    testing::TempProgramFolder folder;
    testing::PlatformFakes fakes{folder.File("platform.db")};
    TFileManage files;

    ListFixture() {
        fakes.Exec("BEGIN");
        for (int i = 0; i < 10000; ++i)
            fakes.AddJob("合同" + std::to_string(i) + ".doc", "contract.doc", "法律", "审阅",
                         "2024-" + std::to_string(1000000 + i));
        fakes.Exec("COMMIT");
        ini::IniFile(folder.File("config.ini"))
            .WriteString(u"SearchFile", u"EUrl", text::FromUtf8(fakes.InterfaceUrl()));
        FileManager = &files;
        CurrentQuery = u"合同";
    }
};

void ListPage(benchmark::State& state) {
    static ListFixture fixture;
    rich::TRVStyle style = rich::MakeMainWindowStyles();
    const std::u16string page = text::FromUtf8(std::to_string(state.range(0)));
    for (auto _ : state) {
        rich::TRichViewEdit pane(style);
        SearchFiles(u"合同", u"", u"", page, u"f.*", true, pane);
        fixture.files.RenderFileList(pane, style, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(pane.ItemCount());
    }
}
BENCHMARK(ListPage)->Arg(1)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

struct FtpFixture {
    testing::TempProgramFolder folder;
    fs::path root = folder.File("ftp-root");
    std::unique_ptr<testing::LocalFtpServer> server;

    FtpFixture() {
        fs::create_directories(root);
        std::ofstream file(root / "big.bin", std::ios::binary);
        std::string block(1024 * 1024, '\0');
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 7);
        for (size_t i = 0; i < kDownloadSize / block.size(); ++i)
            file << block;
        file.close();
        server = std::make_unique<testing::LocalFtpServer>(root);
    }
};

FtpFixture& Ftp() {
    static FtpFixture fixture;
    return fixture;
}

void FtpDownloadClient(benchmark::State& state) {
    FtpFixture& fixture = Ftp();
    net::FtpClient client;
    client.Host = "127.0.0.1";
    client.Port = fixture.server->Port();
    client.Username = text::FromUtf8(fixture.server->Options().User);
    client.Password = text::FromUtf8(fixture.server->Options().Password);
    client.Connect();
    const fs::path target = fixture.folder.File("client.bin");
    for (auto _ : state)
        client.Get(u"/big.bin", target, true, false);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownloadSize));
}
BENCHMARK(FtpDownloadClient)
    ->Name("FtpDownload/client")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void FtpDownloadCurl(benchmark::State& state) {
    FtpFixture& fixture = Ftp();
    const std::string url =
        "ftp://127.0.0.1:" + std::to_string(fixture.server->Port()) + "/big.bin";
    const std::string user =
        fixture.server->Options().User + ":" + fixture.server->Options().Password;
    const std::string target = fixture.folder.File("curl.bin").string();
    std::vector<std::string> args = {"curl", "-s", "-u", user, "-o", target, url};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, "/usr/bin/curl", nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("curl's command-line client is not installed");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownloadSize));
}
BENCHMARK(FtpDownloadCurl)
    ->Name("FtpDownload/curl_cli")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace zudu

BENCHMARK_MAIN();
