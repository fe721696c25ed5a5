/*
 * Starts a program of the build as a child with fork and execv, so its arguments reach it
 * unchanged with no shell between, and collects what it prints. Standard output comes back through
 * a pipe, which is read to its end before the child is waited for. Standard error goes to a
 * temporary file, which is read back only after the child has ended.
 */
#include "tests/documents/support/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace zudu::testing {

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe");
    // argv[0] is the program's own path. The pointers in argv point into the strings of `all`, so
    // `all` must live until execv.
    std::vector<std::string> all = {program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // Standard error goes to a file, so that neither stream can fill up while the other is read.
    FILE* errors = std::tmpfile();
    if (!errors)
        throw std::runtime_error("no file for standard error");
    const pid_t child = ::fork();
    // In the child, both streams are redirected and the pipe ends are closed. If execv fails, the
    // child exits with 127, and the parent reads 127 as its exit status.
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(::fileno(errors), STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    ProgramRun run;
    std::array<char, 4096> buffer;
    ssize_t got;
    while ((got = ::read(pipeEnds[0], buffer.data(), buffer.size())) > 0)
        run.output.append(buffer.data(), static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal leaves exitStatus at -1.
    if (WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    std::rewind(errors);
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), errors))
        run.errors.append(buffer.data(), read);
    std::fclose(errors);
    return run;
}

std::filesystem::path AnnotateDocumentProgram() {
    return std::filesystem::path(ZUDU_TEST_BINARY_DIR) / "annotate-document";
}

}  // namespace zudu::testing
