// The viewer program as the PDF back-end uses it: started with the quoted full path of a file,
// found by its caption, spared when another "Foxit Reader" window is closed, closed on request.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/win/pdf_viewer_name.h"
#include "platform/win/start_program.h"
#include "platform/win/windows.h"
#include "tests/platform/win/support/test_x_window.h"
#include "tests/support/temp_program_folder.h"
#include "tests/viewer/support/tiny_pdf.h"
#include "tests/viewer/support/x_input.h"

namespace zudu::viewer {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous: the first start of the toolkit on a loaded test machine is slow; a working viewer
// comes up far sooner.
constexpr auto kViewerStartBound = 30s;

fs::path ViewerProgram() {
    return testing::BuiltProgramFolder() / win::kPdfViewerProgramName;
}

std::string CaptionFor(const std::string& name) {
    return name + " - Foxit Reader 1.3 - [" + name + "]";
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool ProcessRuns(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!stat || !std::getline(stat, line))
        return false;
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

bool ProcessEndsWithin(pid_t pid, std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (ProcessRuns(pid)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A viewer started as the PDF back-end starts it; ended at the end of the test, whatever happened.
class RunningViewer {
  public:
    explicit RunningViewer(const fs::path& document)
        : pid_(win::StartProgram(ViewerProgram(), {"\"" + document.string() + "\""})) {}
    ~RunningViewer() {
        if (pid_ > 0 && ProcessRuns(pid_))
            kill(pid_, SIGKILL);
    }
    RunningViewer(const RunningViewer&) = delete;
    RunningViewer& operator=(const RunningViewer&) = delete;

    pid_t Pid() const { return pid_; }

  private:
    pid_t pid_;
};

class ViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        ASSERT_TRUE(fs::exists(ViewerProgram())) << ViewerProgram();
    }

    testing::TempProgramFolder folder_;
};

class ViewerFileNameTest : public ViewerTest, public ::testing::WithParamInterface<const char*> {};

// The file opens under its own caption whatever its name holds, and nothing in the name runs.
TEST_P(ViewerFileNameTest, OpensTheFileUnderItsCaptionAndClosesOnRequest) {
    const fs::path canary = folder_.File("canary");
    std::string name = GetParam();
    if (auto at = name.find("CANARY"); at != std::string::npos)
        name.replace(at, 6, "canary");
    // Several test programs share the X server: the process id keeps this caption our own.
    name = std::to_string(getpid()) + " " + name;
    const fs::path document = folder_.File(name);
    WriteFile(document, testing::TinyPdf({"Hello viewer"}));

    RunningViewer viewer(document);
    ASSERT_GT(viewer.Pid(), 0);
    const win::WindowHandle window =
        win::WaitForWindowByCaption(CaptionFor(name), kViewerStartBound);
    ASSERT_NE(window, 0u) << "no window captioned " << CaptionFor(name);
    EXPECT_EQ(win::WindowCaption(window), CaptionFor(name));
    EXPECT_EQ(win::WindowClassName(window), win::kPdfViewerWindowClass);

    EXPECT_TRUE(win::CloseWindow(window));
    EXPECT_TRUE(ProcessEndsWithin(viewer.Pid(), 20s)) << "the viewer goes when its window closes";
    EXPECT_FALSE(fs::exists(folder_.Path() / "canary"));
    EXPECT_FALSE(fs::exists(canary));
}

INSTANTIATE_TEST_SUITE_P(FileNames, ViewerFileNameTest,
                         ::testing::Values("a.pdf", "two words.pdf", "say \"hi\".pdf",
                                           "x; touch CANARY;.pdf", "$(touch CANARY).pdf",
                                           "-leading dash.pdf", "年报 2024.pdf", "star [*].pdf"));

TEST_F(ViewerTest, AnotherFoxitReaderWindowClosesWithoutTheDocumentWindow) {
    const std::string name = std::to_string(getpid()) + " report.pdf";
    WriteFile(folder_.File(name), testing::TinyPdf({"Hello viewer"}));
    RunningViewer viewer(folder_.File(name));
    const win::WindowHandle document =
        win::WaitForWindowByCaption(CaptionFor(name), kViewerStartBound);
    ASSERT_NE(document, 0u);

    testing::TestXWindow other("Foxit Reader");
    ASSERT_TRUE(other.Ok());
    // Other tests may have a "Foxit Reader" window up at the same moment: close them all, as the
    // back-end closes the one it finds.
    for (int i = 0; i < 20 && !other.Closed(); ++i) {
        const win::WindowHandle found = win::FindWindowByCaption("Foxit Reader");
        ASSERT_NE(found, document);
        if (found == 0)
            break;
        win::CloseWindow(found);
    }
    EXPECT_TRUE(other.Closed());
    EXPECT_TRUE(win::WindowExists(document));
    EXPECT_EQ(win::FindWindowByCaption(CaptionFor(name)), document);
    EXPECT_TRUE(ProcessRuns(viewer.Pid()));

    EXPECT_TRUE(win::CloseWindow(document));
    EXPECT_TRUE(ProcessEndsWithin(viewer.Pid(), 20s));
}

// What the main window does with the document window: strip it, make it a child of its panel,
// keep it at the panel's size; the viewer goes on working there and still closes on request.
TEST_F(ViewerTest, TheDocumentWindowWorksEmbeddedInAnotherWindow) {
    const std::string name = std::to_string(getpid()) + " embedded.pdf";
    WriteFile(folder_.File(name), testing::TinyPdf({"Hello viewer"}));
    RunningViewer viewer(folder_.File(name));
    const win::WindowHandle document =
        win::WaitForWindowByCaption(CaptionFor(name), kViewerStartBound);
    ASSERT_NE(document, 0u);
    testing::TestXWindow panel(std::to_string(getpid()) + " panel");
    ASSERT_TRUE(panel.Ok());

    EXPECT_TRUE(win::RemoveWindowDecorations(document));
    EXPECT_TRUE(win::SetWindowParent(document, panel.Handle()));
    EXPECT_TRUE(win::MoveWindow(document, 0, 0, 180, 90));
    EXPECT_EQ(testing::PlacementOf(document).parent, panel.Handle());
    EXPECT_EQ(win::FindWindowByCaption(CaptionFor(name)), 0u) << "no longer top-level";
    std::this_thread::sleep_for(300ms);  // let the viewer lay its pages out at the new size
    const auto size = testing::SizeOfWindow(document);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 180);
    EXPECT_EQ(size->height, 90);
    EXPECT_TRUE(ProcessRuns(viewer.Pid()));

    EXPECT_TRUE(win::CloseWindow(document));
    EXPECT_TRUE(ProcessEndsWithin(viewer.Pid(), 20s));
}

TEST_F(ViewerTest, AFileThatCannotBeShownStillGetsItsWindow) {
    const std::string stamp = std::to_string(getpid());
    const std::string notPdf = stamp + " notes.pdf";
    WriteFile(folder_.File(notPdf), "this is no PDF file");
    const std::string missing = stamp + " missing.pdf";

    for (const std::string& name : {notPdf, missing}) {
        RunningViewer viewer(folder_.File(name));
        const win::WindowHandle window =
            win::WaitForWindowByCaption(CaptionFor(name), kViewerStartBound);
        ASSERT_NE(window, 0u) << name;
        EXPECT_TRUE(win::CloseWindow(window)) << name;
        EXPECT_TRUE(ProcessEndsWithin(viewer.Pid(), 20s)) << name;
    }
}

TEST_F(ViewerTest, AMissingViewerProgramEndsTheBoundedWaitWithNoWindow) {
    const std::string name = std::to_string(getpid()) + " lonely.pdf";
    WriteFile(folder_.File(name), testing::TinyPdf({"Hello viewer"}));
    EXPECT_EQ(win::StartProgram(folder_.File(win::kPdfViewerProgramName),
                                {"\"" + folder_.File(name).string() + "\""}),
              0);
    EXPECT_EQ(win::WaitForWindowByCaption(CaptionFor(name), 500ms), 0u);
}

// A rubber band dragged over the page puts the words it touches into the PRIMARY selection.
TEST_F(ViewerTest, SelectedTextGoesIntoThePrimarySelection) {
    const std::string name = std::to_string(getpid()) + " select.pdf";
    WriteFile(folder_.File(name), testing::TinyPdf({"Hello viewer", "second line"}));
    RunningViewer viewer(folder_.File(name));
    const win::WindowHandle window =
        win::WaitForWindowByCaption(CaptionFor(name), kViewerStartBound);
    ASSERT_NE(window, 0u);

    // The page fills the window's width; its two lines lie in its upper fifth.
    std::optional<std::string> selected;
    for (int attempt = 0; attempt < 10 && selected != "Hello viewer\nsecond line"; ++attempt) {
        std::this_thread::sleep_for(200ms);  // the window may not take input the moment it is up
        const auto size = testing::SizeOfWindow(window);
        ASSERT_TRUE(size.has_value());
        testing::DragInWindow(window, 20, 20, size->width * 3 / 4, size->height / 4);
        selected = testing::ReadPrimarySelection(2s);
    }
    EXPECT_EQ(selected.value_or("<nothing>"), "Hello viewer\nsecond line");
    EXPECT_TRUE(win::CloseWindow(window));
}

}  // namespace
}  // namespace zudu::viewer
