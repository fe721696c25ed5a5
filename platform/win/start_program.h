#pragma once

// The role of ShellExecute "open" on a program file.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zudu::win {

// What becomes of a started program when the caller ends.
enum class ChildLifetime {
    // It runs on, as a program the user started from the desktop would (a help window, a folder).
    OnItsOwn,
    // It is ended (SIGTERM) as soon as the thread that started it ends, and so with the program
    // when that is the user-interface thread, however the program ends: by its own exit, a
    // signal or a kill -9. A program that shows something inside the caller's windows has no use
    // once the caller has gone.
    EndsWithCaller,
};

// Starts `program` (a path; PATH is not searched) with `arguments` as its argument vector, each
// exactly as given: no shell sees them, so no character in a file name can start anything else.
// The child runs in a process group of its own, with no signal blocked or ignored because the
// caller happened to have it so; the caller never waits for it, and it is reaped when it ends so
// that no zombie stays behind. Returns the child's process id, or 0 when it could not be started
// (for example when the program file is missing).
pid_t StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   ChildLifetime lifetime = ChildLifetime::OnItsOwn);

}  // namespace zudu::win
