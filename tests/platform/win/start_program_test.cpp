/*
 * Checks StartProgram with real programs. Arguments must reach the child byte for byte and never
 * be run by a shell. A missing program, a folder or a bare name starts nothing and returns 0. An
 * ended child is reaped without the caller waiting, and the child leads a process group of its
 * own. Children report through files that the tests poll for with Eventually.
 */
#include "platform/win/start_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/temp_program_folder.h"

namespace zudu::win {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits (bounded) until `condition` holds; the programs started here end within milliseconds.
template <typename Condition>
bool Eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A process that has ended but was never reaped stays in /proc, in state Z.
enum class ProcessState { Gone, Running, Zombie };

ProcessState StateOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!stat || !std::getline(stat, line))
        return ProcessState::Gone;
    // The state letter follows the ') ' that closes the command name, and rfind skips any ')'
    // inside the name. For "1234 (true) Z ..." close is 10 and line[12] is 'Z'.
    const auto close = line.rfind(')');
    const bool zombie =
        close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
    return zombie ? ProcessState::Zombie : ProcessState::Running;
}

class StartProgramTest : public ::testing::TestWithParam<const char*> {
  protected:
    testing::TempProgramFolder folder_;
};

// The file name reaches the program as one argument, byte for byte, and nothing in it runs.
TEST_P(StartProgramTest, PassesAHostileFileNameAsOneArgumentAndRunsNothingElse) {
    const fs::path canary = folder_.File("canary");
    std::string argument = GetParam();
    const std::string marker = "CANARY";
    // CANARY becomes the path of a file that only a command hidden in the name could create.
    if (auto at = argument.find(marker); at != std::string::npos)
        argument.replace(at, marker.size(), canary.string());
    // The double quotes belong to the argument itself and must reach the child as bytes.
    const std::string quoted = "\"" + folder_.Path().string() + "/" + argument + "\"";
    const fs::path out = folder_.File("out");

    // In the script $1 is the quoted name and $2 the output path. Writing a .part file and
    // renaming it makes out appear only when complete, so the poll never reads half a file.
    pid_t child = StartProgram(
        "/bin/sh",
        {"-c", R"(printf %s "$1" > "$2.part" && mv "$2.part" "$2")", "sh", quoted, out.string()});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(Eventually([&] { return fs::exists(out); }));
    EXPECT_EQ(ReadWholeFile(out), quoted);
    EXPECT_FALSE(fs::exists(canary));
}

INSTANTIATE_TEST_SUITE_P(FileNames, StartProgramTest,
                         ::testing::Values("plain.pdf", "two words.pdf", "quote\" inside.pdf",
                                           "semi;touch CANARY;.pdf", "$(touch CANARY).pdf",
                                           "`touch CANARY`.pdf", "-rf --help.pdf",
                                           "it's & || | > CANARY.pdf", "年报\t2024\n.pdf"));

TEST(StartProgram, LeadingDashArgumentIsNotAnOption) {
    testing::TempProgramFolder folder;
    const fs::path out = folder.File("out");
    // Here $0 is the output path, so all three dash arguments land in $@. The output "-e|--|-|"
    // shows each arrived in order and none was taken as an option.
    pid_t child =
        StartProgram("/bin/sh", {"-c", R"(printf '%s|' "$@" > "$0.part" && mv "$0.part" "$0")",
                                 out.string(), "-e", "--", "-"});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(Eventually([&] { return fs::exists(out); }));
    EXPECT_EQ(ReadWholeFile(out), "-e|--|-|");
}

TEST(StartProgram, MissingProgramStartsNothing) {
    testing::TempProgramFolder folder;
    EXPECT_EQ(StartProgram(folder.File("no-such-program"), {"\"a.pdf\""}), 0);
    EXPECT_EQ(StartProgram(folder.Path(), {}), 0) << "a folder is no program";
}

TEST(StartProgram, TheProgramIsNotSearchedOnThePath) {
    // A bare name is not looked up on PATH, so sh starts nothing even though /bin/sh exists.
    EXPECT_EQ(StartProgram("sh", {"-c", "true"}), 0);
}

TEST(StartProgram, AnEndedChildIsReapedWithoutTheCallerWaiting) {
    pid_t child = StartProgram("/bin/true", {});
    ASSERT_GT(child, 0);
    EXPECT_TRUE(Eventually([&] { return StateOf(child) == ProcessState::Gone; }))
        << (StateOf(child) == ProcessState::Zombie ? "left a zombie" : "still running");
}

TEST(StartProgram, TheChildRunsInAProcessGroupOfItsOwn) {
    pid_t child = StartProgram("/bin/sleep", {"30"});
    ASSERT_GT(child, 0);
    // A process group leader's group id equals its own pid.
    EXPECT_EQ(getpgid(child), child);
    EXPECT_NE(getpgid(child), getpgid(0));
    kill(child, SIGKILL);
}

}  // namespace
}  // namespace zudu::win
