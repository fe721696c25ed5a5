// The built program as a user starts it: logged in by the command-line switch, it shows its main
// window with the sample; a second start only says that the first one runs.

#include <gtest/gtest.h>
#include <signal.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/win/start_program.h"
#include "platform/win/windows.h"
#include "tests/platform/word/support/word_fixtures.h"
#include "tests/support/process_windows.h"
#include "tests/support/temp_program_folder.h"
#include "tests/ui/support/qt_environment.h"

namespace zudu::testing {
namespace {

namespace fs = std::filesystem;

// The screenshot is of the screen, as the user sees the started program: no other test's window
// may lie over it.
[[maybe_unused]] const bool kOnOwnDisplay = RunOnOwnDisplay("ProgramTest");

bool Running(pid_t pid) {
    return ::kill(pid, 0) == 0;
}

bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return done();
}

TEST(ProgramTest, StartsWithTheSampleAndASecondStartOnlyShowsItsMessage) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    TempProgramFolder folder;
    fs::copy_file(BuiltProgramFolder() / "Test_Lorvan.doc", folder.File("Test_Lorvan.doc"));
    fs::copy(BuiltProgramFolder() / "Expand", folder.File("Expand"), fs::copy_options::recursive);
    // The engine plug-ins and the capture library, which the window loads at start.
    for (const auto& entry : fs::directory_iterator(BuiltProgramFolder()))
        if (entry.path().extension() == ".so")
            fs::create_symlink(entry.path(), folder.File(entry.path().filename()));
    word::testing::ScratchFolder runtime;
    fs::permissions(runtime.Path(), fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    const fs::path program = BuiltProgramFolder() / "zudu";

    const pid_t first = win::StartProgram(program, {"-tsuser", "-user:anna"});
    ASSERT_NE(first, 0);
    // The splash comes first under the same caption; the sample's working copy marks the main
    // window's start-up.
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(folder.File("file/Test_Lorvan.doc")); }));
    // Other test programs on the display show main windows of the same caption.
    win::WindowHandle window = 0;
    ASSERT_TRUE(WaitUntil([&] { return (window = TopLevelWindowOf(first, "zudu")) != 0; }));
    // The whole screen as the user sees it once the program has started.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QStringLiteral(ZUDU_TEST_BINARY_DIR "/program_started.png"));

    const pid_t second = win::StartProgram(program, {"-tsuser", "-user:anna"});
    win::WindowHandle message = 0;
    EXPECT_TRUE(WaitUntil([&] { return (message = TopLevelWindowOf(second, "zudu工具")) != 0; }));
    EXPECT_TRUE(Running(second));
    EXPECT_TRUE(win::CloseWindow(message));
    EXPECT_TRUE(WaitUntil([&] { return !Running(second); }));
    EXPECT_TRUE(Running(first));
    EXPECT_TRUE(win::WindowExists(window));

    ::kill(first, SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return !Running(first); }));
    unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace zudu::testing
