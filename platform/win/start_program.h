#pragma once

// The role of ShellExecute "open" on a program file.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zudu::win {

// Starts `program` (a path; PATH is not searched) with `arguments` as its argument vector, each
// exactly as given: no shell sees them, so no character in a file name can start anything else.
// The child runs on its own, in a process group of its own; the caller never waits for it, and it
// is reaped when it ends so that no zombie stays behind. Returns the child's process id, or 0 when
// it could not be started (for example when the program file is missing).
pid_t StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace zudu::win
