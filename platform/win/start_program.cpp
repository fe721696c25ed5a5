#include "platform/win/start_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace zudu::win {
namespace {

// What the child needs between fork and exec, made before the fork: the caller has threads, and
// in the child of such a process only async-signal-safe calls are allowed until the exec.
struct ChildStart {
    const char* program = nullptr;
    char* const* argv = nullptr;
    ChildLifetime lifetime = ChildLifetime::OnItsOwn;
    pid_t caller = 0;
    struct sigaction defaultAction {};
    sigset_t noSignals{};
    // The write end of a close-on-exec pipe: a successful exec closes it unwritten, a failed one
    // writes its errno into it.
    int failureReport = -1;
};

[[noreturn]] void GiveUp(const ChildStart& start) {
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(start.failureReport, &error, sizeof error);
    _exit(127);
}

[[noreturn]] void BecomeTheProgram(const ChildStart& start) {
    if (start.lifetime == ChildLifetime::EndsWithCaller) {
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
            GiveUp(start);
        // The caller may have ended before the request took effect; the child is then an orphan
        // and ends at once.
        if (getppid() != start.caller)
            _exit(127);
    }
    // A process group of its own, so that a Ctrl+C meant for the caller in a terminal does not
    // reach the program it started.
    setpgid(0, 0);
    // Every disposition back to its default (SIGKILL and SIGSTOP refuse, which is fine), then no
    // signal blocked.
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &start.defaultAction, nullptr);
    sigprocmask(SIG_SETMASK, &start.noSignals, nullptr);
    execve(start.program, start.argv, environ);
    GiveUp(start);
}

// The caller never waits for the child, yet someone must collect its exit status or it stays a
// zombie for as long as the caller runs. A detached thread does that and nothing else.
void ReapWhenItEnds(pid_t child) {
    std::thread([child] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// Whether the child reported a failed exec; waits until it has either exec'd or given up.
bool ExecFailed(int failureReport) {
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(failureReport, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got > 0;
}

}  // namespace

pid_t StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   ChildLifetime lifetime) {
    std::string programPath = program.string();
    std::vector<std::string> argumentCopies(arguments);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(programPath.data());
    for (std::string& argument : argumentCopies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    ChildStart start;
    start.program = programPath.c_str();
    start.argv = argv.data();
    start.lifetime = lifetime;
    start.caller = getpid();
    start.defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&start.defaultAction.sa_mask);
    sigemptyset(&start.noSignals);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return 0;
    start.failureReport = report[1];
    const pid_t child = fork();
    if (child == 0)
        BecomeTheProgram(start);
    close(report[1]);
    const bool failed = child < 0 || ExecFailed(report[0]);
    close(report[0]);
    if (child < 0)
        return 0;
    if (failed) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return 0;
    }
    ReapWhenItEnds(child);
    return child;
}

}  // namespace zudu::win
