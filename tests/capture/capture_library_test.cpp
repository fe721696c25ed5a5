/*
 * Tests the built capture library as the program loads it, through dlopen, against a private Xvfb
 * display. Peers from x_test_peers own the PRIMARY selection, inject pointer input, place windows
 * and catch the client messages the library sends. Each test then checks which announcements
 * arrive and what text the entry points return. The suite starts the server and loads the library
 * once for the whole run. SetUp skips when no display is reachable, and TearDown resets the hook
 * and both capture switches, so no test inherits another's state.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "capture/capture_api.h"
#include "capture/capture_messages.h"
#include "tests/capture/support/private_x_server.h"
#include "tests/capture/support/x_test_peers.h"

namespace zudu::capture {
namespace {

using namespace std::chrono_literals;
using testing::MessageWindow;
using testing::PlacedWindow;
using testing::PointerHand;
using testing::SelectionOwner;

// Long enough for any message that is on its way; waited in full only where none may come.
constexpr auto kMessageBound = 3s;
// The wait used where a message must not arrive: absence is only judged after this long.
constexpr auto kQuietSpell = 600ms;

// The built library, loaded as the program loads it, with its entry points.
struct CaptureLibrary {
    // RTLD_NOW resolves all of the library's symbols at load time, so a missing dependency shows
    // up in dlerror here. The member initialisers below run in declaration order, after handle has
    // been set.
    void* handle = dlopen(ZUDU_CAPTURE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);

    template <typename Function>
    Function* Resolve(const char* name) const {
        // dlsym returns null for a missing name, which ExportsEveryEntryPoint checks.
        return reinterpret_cast<Function*>(dlsym(handle, name));
    }

    // Each pointer takes the exact type of the prototype in capture_api.h, so calls through it are
    // type-checked.
    decltype(&::GetRealWindow) getRealWindow = Resolve<decltype(::GetRealWindow)>("GetRealWindow");
    decltype(&::GetWord) getWord = Resolve<decltype(::GetWord)>("GetWord");
    decltype(&::GetRectWord) getRectWord = Resolve<decltype(::GetRectWord)>("GetRectWord");
    decltype(&::SetCapWndWidth) setCapWndWidth =
        Resolve<decltype(::SetCapWndWidth)>("SetCapWndWidth");
    decltype(&::GetWordEnableCap) getWordEnableCap =
        Resolve<decltype(::GetWordEnableCap)>("GetWordEnableCap");
    decltype(&::GetWordIsCapEnable) getWordIsCapEnable =
        Resolve<decltype(::GetWordIsCapEnable)>("GetWordIsCapEnable");
    decltype(&::SetMouseHook) setMouseHook = Resolve<decltype(::SetMouseHook)>("SetMouseHook");
    decltype(&::RemoveMouseHook) removeMouseHook =
        Resolve<decltype(::RemoveMouseHook)>("RemoveMouseHook");
    decltype(&::MouseEnableCap) mouseEnableCap =
        Resolve<decltype(::MouseEnableCap)>("MouseEnableCap");
    decltype(&::MouseSetDelay) mouseSetDelay = Resolve<decltype(::MouseSetDelay)>("MouseSetDelay");
    decltype(&::GetHighlightText) getHighlightText =
        Resolve<decltype(::GetHighlightText)>("GetHighlightText");
    decltype(&::FreeHighlightText) freeHighlightText =
        Resolve<decltype(::FreeHighlightText)>("FreeHighlightText");

    // The highlighted text through the library, or nothing when it delivers none.
    std::optional<std::u16string> HighlightText(CaptureWindow window) const {
        char16_t* text = nullptr;
        // Only a return of 1 means text was delivered. The library allocated the buffer, and
        // freeHighlightText must release it after the copy.
        if (getHighlightText(window, &text) != 1)
            return std::nullopt;
        std::u16string copy(text);
        freeHighlightText(text);
        return copy;
    }
};

class CaptureLibraryTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = new testing::PrivateXServer;
        library_ = new CaptureLibrary;
    }

    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        if (!testing::DisplayAvailable())
            GTEST_SKIP() << "needs an X display";
        // dlerror explains why dlopen failed.
        ASSERT_NE(library_->handle, nullptr) << dlerror();
    }

    void TearDown() override {
        if (library_->handle == nullptr)
            return;
        // Restores what the tests below take as the starting state: no hook, mouse capture on and
        // word capture off. SwitchesReportTheirPreviousState relies on exactly these values.
        library_->removeMouseHook();
        library_->mouseEnableCap(1);
        library_->getWordEnableCap(0);
    }

    const CaptureLibrary& Library() const { return *library_; }

    static testing::PrivateXServer* server_;  // kept for the whole run, as the library is
    static CaptureLibrary* library_;          // loaded once, as the program does
};

testing::PrivateXServer* CaptureLibraryTest::server_ = nullptr;
CaptureLibrary* CaptureLibraryTest::library_ = nullptr;

TEST_F(CaptureLibraryTest, ExportsEveryEntryPoint) {
    const CaptureLibrary& l = Library();
    for (void* entry :
         {(void*)l.getRealWindow, (void*)l.getWord, (void*)l.getRectWord, (void*)l.setCapWndWidth,
          (void*)l.getWordEnableCap, (void*)l.getWordIsCapEnable, (void*)l.setMouseHook,
          (void*)l.removeMouseHook, (void*)l.mouseEnableCap, (void*)l.mouseSetDelay,
          (void*)l.getHighlightText, (void*)l.freeHighlightText})
        EXPECT_NE(entry, nullptr);
}

TEST_F(CaptureLibraryTest, AHighlightIsAnnouncedAndItsTextDelivered) {
    MessageWindow window;
    ASSERT_EQ(Library().setMouseHook(window.Id()), 1);

    // Taking ownership of PRIMARY is what the library sees as a new highlight.
    SelectionOwner owner("hello 世界");
    const auto message = window.WaitFor(kHighlightCaptureMessageName, kMessageBound);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->wParam & kHighlightKindMask, kHighlightKindText);

    EXPECT_EQ(Library().HighlightText(window.Id()), u"hello 世界");
    // The library must read the text with a conversion request, not by taking ownership.
    EXPECT_TRUE(owner.StillOwnsSelection()) << "reading must not take the selection";
}

TEST_F(CaptureLibraryTest, AHighlightMadeByDraggingIsAnnouncedWhenTheButtonIsReleased) {
    MessageWindow window;
    ASSERT_EQ(Library().setMouseHook(window.Id()), 1);
    PointerHand hand;
    hand.MoveTo(10, 10);
    hand.Press();
    SelectionOwner owner("dragged");
    // While the button is held, the new selection must not be announced.
    EXPECT_FALSE(window.WaitFor(kHighlightCaptureMessageName, kQuietSpell).has_value());

    hand.Release();
    const auto message = window.WaitFor(kHighlightCaptureMessageName, kMessageBound);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->wParam & kHighlightKindMask, kHighlightKindText);
}

TEST_F(CaptureLibraryTest, TextOfAnOwnerThatOnlyKnowsLatinOneIsWidened) {
    // The owner offers only STRING, so the single byte 0xE9 must be read as Latin-1 and widened.
    SelectionOwner owner("caf\xe9", SelectionOwner::Format::LatinOneOnly);
    EXPECT_EQ(Library().HighlightText(0), u"café");
}

TEST_F(CaptureLibraryTest, ALargeHighlightHandedOverInPiecesArrivesWhole) {
    std::string bytes;
    std::u16string expected;
    // Each step is 4 bytes (3 for 字, 1 for the digit), 6000 bytes in all, sent in 999-byte pieces.
    // The piece ending at 1998 falls two bytes into a 字, so the reader must rejoin split
    // characters. The result is 3000 UTF-16 units.
    for (int i = 0; i < 1500; ++i) {
        bytes += "字" + std::to_string(i % 10);  // pieces end in the middle of characters
        expected += u"字" + std::u16string(1, char16_t(u'0' + i % 10));
    }
    SelectionOwner owner(bytes, SelectionOwner::Format::Utf8Incremental);
    const auto text = Library().HighlightText(0);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), expected.size());
    EXPECT_TRUE(*text == expected);  // too long to print
}

TEST_F(CaptureLibraryTest, NoHighlightMeansNoTextAndTheVariableIsLeftAlone) {
    { SelectionOwner gone("will be gone"); }
    char16_t marker = u'x';
    char16_t* text = &marker;
    EXPECT_EQ(Library().getHighlightText(0, &text), 0);
    // A failed call must not write through the out pointer.
    EXPECT_EQ(text, &marker);
}

TEST_F(CaptureLibraryTest, ThePointerAtRestIsAnnouncedWhileMouseCaptureIsOn) {
    MessageWindow window;
    ASSERT_EQ(Library().setMouseHook(window.Id()), 1);
    // With a 100 ms delay, the pointer resting at (40, 50) is reported as wParam 40 and lParam 50.
    Library().mouseSetDelay(100);
    Library().mouseEnableCap(1);
    PointerHand hand;
    hand.MoveTo(40, 50);
    const auto message = window.WaitFor(kMouseHookCaptureMessageName, kMessageBound);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->wParam, 40u);
    EXPECT_EQ(message->lParam, 50u);

    // With mouse capture off, movement must produce no message.
    Library().mouseEnableCap(0);
    hand.MoveTo(60, 70);
    EXPECT_FALSE(window.WaitFor(kMouseHookCaptureMessageName, kQuietSpell).has_value());
}

TEST_F(CaptureLibraryTest, AWindowThatIsGoneDoesNotHurtTheHook) {
    {
        MessageWindow gone;
        // The window is destroyed while the hook still points at it, and the next highlight is
        // announced to nobody.
        ASSERT_EQ(Library().setMouseHook(gone.Id()), 1);
    }
    SelectionOwner owner("nobody listens");
    MessageWindow window;
    // A second setMouseHook while the hook runs must succeed and retarget it.
    ASSERT_EQ(Library().setMouseHook(window.Id()), 1);  // the running hook takes the new window
    SelectionOwner again("someone listens");
    EXPECT_TRUE(window.WaitFor(kHighlightCaptureMessageName, kMessageBound).has_value());
}

TEST_F(CaptureLibraryTest, TheHookLeavesMouseAndSelectionToTheUser) {
    MessageWindow window;
    ASSERT_EQ(Library().setMouseHook(window.Id()), 1);
    PlacedWindow userWindow(0, 0, 100, 100);
    PointerHand hand;
    hand.MoveTo(50, 50);
    hand.Press();
    SelectionOwner owner("mine");
    hand.Release();
    ASSERT_TRUE(window.WaitFor(kHighlightCaptureMessageName, kMessageBound).has_value());
    ASSERT_TRUE(Library().HighlightText(window.Id()).has_value());

    // Another client must still be able to grab pointer and keyboard, so the library holds no grab
    // after capturing.
    EXPECT_TRUE(userWindow.CanGrabPointerAndKeyboard());
    EXPECT_TRUE(owner.StillOwnsSelection());
}

TEST_F(CaptureLibraryTest, RemovingTheHookStopsTheMessages) {
    MessageWindow window;
    ASSERT_EQ(Library().setMouseHook(window.Id()), 1);
    EXPECT_EQ(Library().removeMouseHook(), 1);
    // Removing a hook that is no longer set reports 0.
    EXPECT_EQ(Library().removeMouseHook(), 0);
    SelectionOwner owner("unheard");
    EXPECT_FALSE(window.WaitFor(kHighlightCaptureMessageName, kQuietSpell).has_value());
}

TEST_F(CaptureLibraryTest, GetWordDeliversTheHighlightedTextOnlyWhileWordCaptureIsOn) {
    SelectionOwner owner("中文字");  // nine bytes of UTF-8
    char buffer[4096];
    int32_t length = -1;
    // With word capture off, nothing is delivered: the result is 0 and the buffer holds an empty
    // string.
    EXPECT_EQ(Library().getWord(0, 0, 0, buffer, sizeof buffer, &length), 0);
    EXPECT_EQ(length, 0);
    EXPECT_STREQ(buffer, "");

    Library().getWordEnableCap(1);
    length = -1;
    EXPECT_EQ(Library().getWord(0, 0, 0, buffer, sizeof buffer, &length), 1);
    EXPECT_STREQ(buffer, "中文字");
    EXPECT_EQ(length, 9);

    // Seven bytes fit beside the NUL, but the third character would need bytes 7 to 9, so the text
    // is cut to six bytes at a character boundary. length reports 6.
    char small[8];  // room for two characters and the terminating NUL
    EXPECT_EQ(Library().getWord(0, 0, 0, small, sizeof small, &length), 1);
    EXPECT_STREQ(small, "中文");
    EXPECT_EQ(length, 6);
}

TEST_F(CaptureLibraryTest, SwitchesReportTheirPreviousState) {
    EXPECT_EQ(Library().getWordEnableCap(1), 0);
    EXPECT_EQ(Library().getWordIsCapEnable(), 1);
    EXPECT_EQ(Library().getWordEnableCap(0), 1);
    EXPECT_EQ(Library().getWordIsCapEnable(), 0);

    EXPECT_EQ(Library().mouseEnableCap(0), 1);
    EXPECT_EQ(Library().mouseEnableCap(1), 0);

    const int32_t delay = Library().mouseSetDelay(250);
    // The value reported after setting -5 is 0, so a negative delay is stored as 0.
    EXPECT_EQ(Library().mouseSetDelay(-5), 250);
    EXPECT_EQ(Library().mouseSetDelay(delay), 0);

    const int32_t width = Library().setCapWndWidth(30);
    EXPECT_EQ(Library().setCapWndWidth(width), 30);
    EXPECT_EQ(Library().getRectWord(), 0);
}

TEST_F(CaptureLibraryTest, TheRealWindowIsTheDeepestWindowUnderThePoint) {
    PlacedWindow placed(200, 150, 80, 60);
    // The window covers x 200 to 280 and y 150 to 210, so (230, 170) lies inside it.
    EXPECT_EQ(Library().getRealWindow(230, 170), placed.Id());
    EXPECT_NE(Library().getRealWindow(10, 10), placed.Id());
    // A point off the 1280×1024 screen gives 0.
    EXPECT_EQ(Library().getRealWindow(-1, 5), 0u);
    EXPECT_EQ(Library().getRealWindow(5, 100000), 0u);
}

}  // namespace
}  // namespace zudu::capture
