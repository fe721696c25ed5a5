#include "platform/word/office_converter.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/word/word_error.h"

extern char** environ;

namespace zudu::word {
namespace {

constexpr const char* kConverter = "soffice";

// Runs the converter in a process group of its own, so that when it overruns the time limit the
// office process it starts is stopped with it. What it prints ("convert ... using filter ...")
// goes to standard error, the diagnostic log, never into the program's own output; it reads
// nothing. Returns the wait status.
int RunConverter(std::vector<std::string>& arguments, const std::filesystem::path& source,
                 std::chrono::milliseconds timeLimit) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t streams;
    ::posix_spawn_file_actions_init(&streams);
    ::posix_spawn_file_actions_addopen(&streams, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&streams, STDERR_FILENO, STDOUT_FILENO);
    pid_t child = 0;
    int spawned = ::posix_spawnp(&child, kConverter, &streams, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&streams);
    ::posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        throw WordError("无法转换文件“" + source.filename().string() +
                        "”：LibreOffice（程序“soffice”）无法启动。");
    }
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    int status = 0;
    while (true) {
        pid_t finished = ::waitpid(child, &status, WNOHANG);
        if (finished == child) {
            return status;
        }
        if (finished == -1 && errno != EINTR) {
            throw WordError("无法转换文件“" + source.filename().string() + "”：转换程序已丢失。");
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            throw WordError(
                "无法转换文件“" + source.filename().string() + "”：LibreOffice 在 " +
                std::to_string(
                    std::chrono::duration_cast<std::chrono::seconds>(timeLimit).count()) +
                " 秒内没有完成。");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

bool OfficeConverterAvailable() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / kConverter;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

namespace {

// A file: address for LibreOffice's settings folder; bytes that may not stand in an address
// are percent-encoded.
std::string FileUrl(const std::filesystem::path& folder) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : folder.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

}  // namespace

std::filesystem::path ConvertWithOffice(const std::filesystem::path& source,
                                        std::string_view format,
                                        const std::filesystem::path& folder,
                                        std::string_view inputFilter,
                                        std::chrono::milliseconds timeLimit) {
    // Every conversion runs with a settings folder of its own: LibreOffice hands a conversion
    // to any copy already running on the same settings (the user's own, or a conversion going on
    // in parallel), which then fails or waits for it.
    ConversionFolder profile;
    // The file name goes to the converter as one argument of its own; no shell reads it.
    std::vector<std::string> arguments = {kConverter, "--headless",
                                          "-env:UserInstallation=" + FileUrl(profile.path())};
    if (!inputFilter.empty()) {
        arguments.push_back("--infilter=" + std::string(inputFilter));
    }
    for (std::string argument : {std::string("--convert-to"), std::string(format),
                                 std::string("--outdir"), folder.string(), source.string()}) {
        arguments.push_back(std::move(argument));
    }
    int status = RunConverter(arguments, source, timeLimit);
    std::string extension(format.substr(0, format.find(':')));
    std::filesystem::path result = folder / source.stem();
    result += "." + extension;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !std::filesystem::exists(result)) {
        throw WordError("LibreOffice 无法转换文件“" + source.filename().string() + "”。");
    }
    return result;
}

ConversionFolder::ConversionFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zudu-convert-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw WordError("无法建立文档转换所用的文件夹。");
    }
    path_ = pattern;
}

ConversionFolder::~ConversionFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace zudu::word
