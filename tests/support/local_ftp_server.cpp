#include "tests/support/local_ftp_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

extern char** environ;

namespace zudu::testing {

LocalFtpServer::LocalFtpServer(std::filesystem::path root, FtpServerOptions options)
    : options_(std::move(options)) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe for the FTP server");
    const std::string script = std::string(ZUDU_SOURCE_DIR) + "/tests/support/ftp_server.py";
    // The system interpreter, which has the distribution's pyftpdlib.
    std::vector<std::string> args = {"/usr/bin/python3", script,
                                     "--root",           root.string(),
                                     "--user",           options_.User,
                                     "--password",       options_.Password,
                                     "--encoding",       options_.Encoding,
                                     "--write-limit",    std::to_string(options_.WriteLimit)};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const int failed =
        posix_spawn(&pid_, "/usr/bin/python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (failed != 0) {
        ::close(pipeEnds[0]);
        throw std::runtime_error("cannot start the FTP server");
    }
    std::string line;
    char c;
    while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        line.push_back(c);
    ::close(pipeEnds[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
    if (port_ == 0)
        throw std::runtime_error("the FTP server did not start");
}

LocalFtpServer::~LocalFtpServer() {
    Kill();
}

void LocalFtpServer::Pause() {
    if (pid_ > 0)
        ::kill(pid_, SIGSTOP);
}

void LocalFtpServer::Kill() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace zudu::testing
