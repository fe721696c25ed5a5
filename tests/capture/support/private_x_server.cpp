#include "tests/capture/support/private_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zudu::testing {

namespace {

// Xvfb writes the number of the display it chose to this descriptor once it accepts clients;
// openbox's start-up command writes a line once the manager runs.
std::string ReadLine(int descriptor) {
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

// The child goes with the test that started it, even when the test crashes, and keeps the test's
// output streams free.
void BindChildToTest() {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
}

void StopChild(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

}  // namespace

PrivateXServer::PrivateXServer(Desktop desktop) {
    int channel[2];
    if (pipe(channel) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        BindChildToTest();
        close(channel[0]);
        const std::string fd = std::to_string(channel[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    const std::string number = pid > 0 ? ReadLine(channel[0]) : std::string();
    close(channel[0]);
    if (pid <= 0)
        return;
    if (number.empty()) {
        StopChild(pid);
        return;
    }
    pid_ = pid;
    if (const char* previous = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = previous;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    if (desktop == Desktop::WithWindowManager)
        StartWindowManager();
}

void PrivateXServer::StartWindowManager() {
    // openbox runs its start-up command once it manages the screen; the command writes a line
    // into a FIFO of this test's own (openbox closes inherited descriptors for its commands).
    char folder[] = "/tmp/zudu-desktop-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return;
    const std::string fifo = std::string(folder) + "/ready";
    // Opened for reading and writing, so that the FIFO neither blocks the open nor reports a
    // hang-up before openbox writes.
    const int descriptor = mkfifo(fifo.c_str(), 0600) == 0 ? open(fifo.c_str(), O_RDWR) : -1;
    const pid_t pid = descriptor >= 0 ? fork() : -1;
    if (pid == 0) {
        BindChildToTest();
        const std::string ready = "sh -c 'echo ready > " + fifo + "'";
        execlp("openbox", "openbox", "--sm-disable", "--startup", ready.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string line = pid > 0 ? ReadLine(descriptor) : std::string();
    if (descriptor >= 0)
        close(descriptor);
    unlink(fifo.c_str());
    rmdir(folder);
    if (pid <= 0)
        return;
    if (line.empty()) {
        StopChild(pid);
        return;
    }
    windowManagerPid_ = pid;
}

PrivateXServer::~PrivateXServer() {
    if (windowManagerPid_ > 0)
        StopChild(windowManagerPid_);
    if (pid_ <= 0)
        return;
    StopChild(pid_);
    if (hadDisplay_)
        setenv("DISPLAY", previousDisplay_.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}  // namespace zudu::testing
