/*
 * Checks the window calls in zudu::win against real X windows made with TestXWindow. They cover
 * finding a top-level window by its exact caption under each caption storage TestXWindow offers,
 * reading caption and class, and closing through WM_DELETE_WINDOW. They also cover reparenting,
 * moving and undecorating, and failing quietly on gone windows or with no server. WindowsTest
 * skips when DISPLAY is unset, and WithoutDisplayTest unsets DISPLAY for its own test and restores
 * it afterwards.
 */
#include "platform/win/windows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/win/support/test_x_window.h"

namespace zudu::win {
namespace {

using std::chrono::milliseconds;
using testing::Placement;
using testing::PlacementOf;
using testing::ReadMotifHints;
using testing::TestXWindow;

// Tests of several programs share one X server; every caption carries this process's id so that
// no test finds another's window.
std::string UniqueCaption(const std::string& text) {
    return text + " #" + std::to_string(getpid());
}

class WindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    }
};

// One caption case: name becomes the test-name suffix, and properties choose which caption
// properties TestXWindow sets.
struct CaptionCase {
    const char* name;
    TestXWindow::CaptionProperties properties;
    const char* caption;
};

class FindWindowByCaptionTest : public WindowsTest,
                                public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(FindWindowByCaptionTest, FindsTheWindowByItsWholeCaptionOnly) {
    const std::string caption = UniqueCaption(GetParam().caption);
    TestXWindow window(caption, {.caption = GetParam().properties});
    ASSERT_TRUE(window.Ok());

    EXPECT_EQ(FindWindowByCaption(caption), window.Handle());
    EXPECT_EQ(WindowCaption(window.Handle()), caption);
    // Dropping the last byte cannot split a UTF-8 character, because the caption ends with the
    // pid's ASCII digits.
    EXPECT_EQ(FindWindowByCaption(caption.substr(0, caption.size() - 1)), 0u) << "a prefix";
    EXPECT_EQ(FindWindowByCaption(caption + " "), 0u) << "a longer caption";
    EXPECT_EQ(FindWindowByCaption(caption.substr(1)), 0u) << "a suffix";
}

// The cases cover both properties, _NET_WM_NAME alone, and WM_NAME alone stored as Latin-1 and,
// for a caption outside Latin-1, as compound text.
INSTANTIATE_TEST_SUITE_P(
    CaptionProperties, FindWindowByCaptionTest,
    ::testing::Values(CaptionCase{"BothNonLatin", TestXWindow::CaptionProperties::Both,
                                  "Résumé 文档.pdf - Foxit Reader 1.3 - [Résumé 文档.pdf]"},
                      CaptionCase{"NetWmNameOnly", TestXWindow::CaptionProperties::NetWmNameOnly,
                                  "年报 2024.pdf - Foxit Reader 1.3 - [年报 2024.pdf]"},
                      CaptionCase{"WmNameLatin1", TestXWindow::CaptionProperties::WmNameOnly,
                                  "Café.pdf - Foxit Reader 1.3 - [Café.pdf]"},
                      CaptionCase{"WmNameCompoundText", TestXWindow::CaptionProperties::WmNameOnly,
                                  "说明书.pdf - Foxit Reader 1.3 - [说明书.pdf]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsTest, FindsUnmappedWindowsToo) {
    const std::string caption = UniqueCaption("hidden window");
    // mapped = false leaves the window created but never shown, and the lookup must still find it.
    TestXWindow window(caption, {.mapped = false});
    ASSERT_TRUE(window.Ok());
    EXPECT_EQ(FindWindowByCaption(caption), window.Handle());
}

TEST_F(WindowsTest, FindsTheProgramsWindowInsideAWindowManagersFrame) {
    const std::string caption = UniqueCaption("framed.pdf - Foxit Reader 1.3 - [framed.pdf]");
    // The frame has no caption and the client carries WM_STATE, so the lookup has to look below
    // the frame for the captioned client.
    TestXWindow window(caption, {.insideFrame = true});
    ASSERT_TRUE(window.Ok());
    const WindowHandle found = FindWindowByCaption(caption);
    EXPECT_EQ(found, window.Handle()) << "the client window, not its frame";
    // Closing the found handle shows it is the window that takes close requests.
    EXPECT_TRUE(CloseWindow(found));
    EXPECT_TRUE(window.Closed());
}

TEST_F(WindowsTest, ClassNameIsTheClassPartOfWmClass) {
    TestXWindow window(UniqueCaption("classy"),
                       {.instanceName = "foxit reader", .className = "Afx:400000:8:10011:0"});
    ASSERT_TRUE(window.Ok());
    EXPECT_EQ(WindowClassName(window.Handle()), "Afx:400000:8:10011:0");

    // A window made without a class name carries no WM_CLASS, which reads as an empty string.
    TestXWindow classless(UniqueCaption("classless"));
    ASSERT_TRUE(classless.Ok());
    EXPECT_EQ(WindowClassName(classless.Handle()), "");
}

// Look-up workers and the user-interface thread may ask at the same moment.
TEST_F(WindowsTest, CallsFromSeveralThreadsAtOnceEachGetTheirAnswer) {
    const std::string caption = UniqueCaption("shared between threads");
    TestXWindow window(caption);
    ASSERT_TRUE(window.Ok());
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Four threads make fifty rounds of three calls each, 600 calls in all, against one window;
    // any mismatch is counted.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                if (FindWindowByCaption(caption) != window.Handle() ||
                    WindowCaption(window.Handle()) != caption || !WindowExists(window.Handle())) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(WindowsTest, FindsNothingForAnEmptyOrUnknownCaption) {
    EXPECT_EQ(FindWindowByCaption(UniqueCaption("no such window")), 0u);
    // The untitled window exists with an empty caption, yet an empty search must still find
    // nothing.
    TestXWindow untitled("");
    ASSERT_TRUE(untitled.Ok());
    EXPECT_EQ(FindWindowByCaption(""), 0u);
    // Handle 0 names no window: caption and class read empty and the window does not exist.
    EXPECT_EQ(WindowCaption(0), "");
    EXPECT_EQ(WindowClassName(0), "");
    EXPECT_FALSE(WindowExists(0));
}

TEST_F(WindowsTest, BoundedWaitEndsWithZeroWhenTheWindowNeverComes) {
    const milliseconds bound{300};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForWindowByCaption(UniqueCaption("never comes"), bound), 0u);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The wait must use the full 300 ms bound before returning 0.
    EXPECT_GE(waited, bound) << "gave up before the bound";
    // Generous: only a wait that ignores its bound altogether goes past this.
    EXPECT_LT(waited, bound + std::chrono::seconds(5));
}

TEST_F(WindowsTest, BoundedWaitFindsAWindowThatComesLater) {
    const std::string caption = UniqueCaption("comes later");
    std::optional<TestXWindow> window;
    // The window appears about 300 ms into a 20-second wait, so only a wait that keeps looking
    // finds it.
    std::thread opener([&] {
        std::this_thread::sleep_for(milliseconds(300));
        window.emplace(caption);
    });
    WindowHandle found = WaitForWindowByCaption(caption, std::chrono::seconds(20));
    // Joining before touching window makes the opener's emplace visible to this thread.
    opener.join();
    ASSERT_TRUE(window->Ok());
    EXPECT_EQ(found, window->Handle());
}

TEST_F(WindowsTest, CloseWindowWaitsUntilTheWindowHasHandledTheRequest) {
    const std::string caption = UniqueCaption("Foxit Reader");
    TestXWindow window(caption);
    ASSERT_TRUE(window.Ok());

    EXPECT_TRUE(CloseWindow(FindWindowByCaption(caption)));
    // Closed() is already true right after CloseWindow returns, so CloseWindow waited for the
    // window to handle the request.
    EXPECT_TRUE(window.Closed());
    EXPECT_FALSE(WindowExists(window.Handle()));
    EXPECT_EQ(FindWindowByCaption(caption), 0u);
    EXPECT_FALSE(CloseWindow(window.Handle())) << "a window that is gone takes nothing";
}

TEST_F(WindowsTest, CloseWindowLeavesWindowsThatTakeNoCloseRequests) {
    const std::string caption = UniqueCaption("no close protocol");
    TestXWindow window(caption, {.takesCloseRequests = false});
    ASSERT_TRUE(window.Ok());
    // A window that lists no WM_DELETE_WINDOW protocol is not closed: CloseWindow returns false
    // and the window remains.
    EXPECT_FALSE(CloseWindow(window.Handle(), milliseconds(200)));
    EXPECT_TRUE(WindowExists(window.Handle()));
    EXPECT_FALSE(CloseWindow(0));
}

TEST_F(WindowsTest, EmbedsAWindowIntoAnotherAndSizesIt) {
    TestXWindow panel(UniqueCaption("panel"));
    const std::string caption = UniqueCaption("document window");
    TestXWindow document(caption);
    ASSERT_TRUE(panel.Ok() && document.Ok());

    EXPECT_TRUE(RemoveWindowDecorations(document.Handle()));
    EXPECT_TRUE(SetWindowParent(document.Handle(), panel.Handle()));
    EXPECT_TRUE(MoveWindow(document.Handle(), 0, 0, 150, 80));
    // PlacementOf asks the server over its own connection, so the values are what the server
    // holds.
    Placement placement = PlacementOf(document.Handle());
    EXPECT_EQ(placement.parent, panel.Handle());
    EXPECT_EQ(placement.x, 0);
    EXPECT_EQ(placement.width, 150u);
    EXPECT_EQ(placement.height, 80u);
    EXPECT_EQ(FindWindowByCaption(caption), 0u) << "no longer a top-level window";

    // A width of 0 and a height of -3 both come back as 1, the smallest size an X window can have.
    EXPECT_TRUE(MoveWindow(document.Handle(), 5, 6, 0, -3));
    placement = PlacementOf(document.Handle());
    EXPECT_EQ(placement.x, 5);
    EXPECT_EQ(placement.y, 6);
    EXPECT_EQ(placement.width, 1u);
    EXPECT_EQ(placement.height, 1u);

    // Parent 0 returns the window to the top level, where the caption search finds it again.
    EXPECT_TRUE(SetWindowParent(document.Handle(), 0));
    EXPECT_EQ(FindWindowByCaption(caption), document.Handle()) << "top-level again";
}

TEST_F(WindowsTest, DecorationsAreTakenAwayThroughTheMotifHints) {
    TestXWindow window(UniqueCaption("decorated"));
    ASSERT_TRUE(window.Ok());
    ASSERT_TRUE(RemoveWindowDecorations(window.Handle()));

    std::vector<long> hints = ReadMotifHints(window.Handle());
    ASSERT_EQ(hints.size(), 5u);
    // Item 0 holds the flags and item 2 the decorations.
    EXPECT_EQ(hints[0], 2) << "only the decorations field is given";
    EXPECT_EQ(hints[2], 0) << "no decorations";
}

TEST_F(WindowsTest, WindowCallsOnAWindowThatIsGoneFailQuietly) {
    WindowHandle gone = 0;
    {
        TestXWindow window(UniqueCaption("short-lived"));
        // The destructor destroys the window, leaving gone as a handle the server no longer knows.
        gone = window.Handle();
    }
    EXPECT_FALSE(WindowExists(gone));
    EXPECT_FALSE(CloseWindow(gone));
    EXPECT_FALSE(RemoveWindowDecorations(gone));
    EXPECT_FALSE(SetWindowParent(gone, 0));
    EXPECT_FALSE(MoveWindow(gone, 0, 0, 10, 10));
    EXPECT_EQ(WindowCaption(gone), "");
    EXPECT_EQ(WindowClassName(gone), "");
}

// Without an X server (DISPLAY unset) the window calls do nothing and never crash.
class WithoutDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The caller's DISPLAY is saved and put back in TearDown so the tests after this one still
        // reach the server.
        if (const char* display = std::getenv("DISPLAY"))
            saved_ = display;
        unsetenv("DISPLAY");
    }
    void TearDown() override {
        if (saved_)
            setenv("DISPLAY", saved_->c_str(), 1);
    }

  private:
    std::optional<std::string> saved_;
};

TEST_F(WithoutDisplayTest, WindowCallsFindNothingAndDoNothing) {
    // With DISPLAY unset each call answers 0, an empty string or false, even for the nonzero
    // handles given here.
    EXPECT_EQ(FindWindowByCaption("Foxit Reader"), 0u);
    EXPECT_EQ(WaitForWindowByCaption("Foxit Reader", milliseconds(100)), 0u);
    EXPECT_EQ(WindowCaption(1), "");
    EXPECT_EQ(WindowClassName(1), "");
    EXPECT_FALSE(WindowExists(1));
    EXPECT_FALSE(CloseWindow(1, milliseconds(100)));
    EXPECT_FALSE(RemoveWindowDecorations(1));
    EXPECT_FALSE(SetWindowParent(1, 2));
    EXPECT_FALSE(MoveWindow(1, 0, 0, 10, 10));
}

}  // namespace
}  // namespace zudu::win
