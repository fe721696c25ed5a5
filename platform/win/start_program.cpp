#include "platform/win/start_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace zudu::win {
namespace {

// Spawn attributes that give the child a clean start: no signal blocked or ignored because the
// caller happened to have it so, and a process group of its own, so that a Ctrl+C meant for the
// caller in a terminal does not end the program it started.
class CleanStartAttributes {
  public:
    CleanStartAttributes() {
        ok_ = posix_spawnattr_init(&attributes_) == 0;
        if (!ok_)
            return;
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        ok_ =
            posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
            posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
            posix_spawnattr_setpgroup(&attributes_, 0) == 0 &&
            posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                       POSIX_SPAWN_SETPGROUP) == 0;
    }
    ~CleanStartAttributes() { posix_spawnattr_destroy(&attributes_); }
    CleanStartAttributes(const CleanStartAttributes&) = delete;
    CleanStartAttributes& operator=(const CleanStartAttributes&) = delete;

    bool Ok() const { return ok_; }
    const posix_spawnattr_t* Get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_{};
    bool ok_ = false;
};

// The caller never waits for the child, yet someone must collect its exit status or it stays a
// zombie for as long as the caller runs. A detached thread does that and nothing else.
void ReapWhenItEnds(pid_t child) {
    std::thread([child] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

pid_t StartProgram(const std::filesystem::path& program,
                   const std::vector<std::string>& arguments) {
    CleanStartAttributes attributes;
    if (!attributes.Ok())
        return 0;

    std::string programPath = program.string();
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(programPath.data());
    std::vector<std::string> argumentCopies(arguments);
    for (std::string& argument : argumentCopies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawn(&child, programPath.c_str(), nullptr, attributes.Get(), argv.data(), environ) !=
        0) {
        return 0;
    }
    ReapWhenItEnds(child);
    return child;
}

}  // namespace zudu::win
