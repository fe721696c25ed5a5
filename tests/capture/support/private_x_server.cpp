#include "tests/capture/support/private_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zudu::testing {

namespace {

// Xvfb writes the number of the display it chose to this descriptor once it accepts clients.
std::string ReadDisplayNumber(int descriptor) {
    std::string number;
    pollfd waiting{descriptor, POLLIN, 0};
    while (poll(&waiting, 1, 10000) > 0) {
        char c;
        if (read(descriptor, &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    return number;
}

}  // namespace

PrivateXServer::PrivateXServer() {
    int channel[2];
    if (pipe(channel) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        // The server goes with the test that started it, even when the test crashes, and keeps
        // the test's output streams free.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(channel[0]);
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const std::string fd = std::to_string(channel[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    const std::string number = pid > 0 ? ReadDisplayNumber(channel[0]) : std::string();
    close(channel[0]);
    if (pid <= 0)
        return;
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return;
    }
    pid_ = pid;
    if (const char* previous = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = previous;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

PrivateXServer::~PrivateXServer() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    if (hadDisplay_)
        setenv("DISPLAY", previousDisplay_.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}  // namespace zudu::testing
