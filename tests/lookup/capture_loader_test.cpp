#include "lookup/capture_loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "capture/capture_library_name.h"
#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

namespace fs = std::filesystem;
using testing::TempProgramFolder;

const fs::path kBuiltLibrary = fs::path(ZUDU_BUILD_PROGRAM_DIR) / capture::kCaptureLibraryFileName;
const fs::path kLibraryWithoutMouseSetDelay =
    fs::path(ZUDU_TEST_BINARY_DIR) / "fixtures" / "capture_without_mouse_delay.so";
const fs::path kLibraryWithoutReleaseFunction =
    fs::path(ZUDU_TEST_BINARY_DIR) / "fixtures" / "capture_without_release.so";

class CaptureLoaderTest : public ::testing::Test {
  protected:
    void TearDown() override {
        while (FreeCaptureDll()) {
        }
    }

    // Puts `library` into the program folder under the capture library's name.
    void Install(const fs::path& library) {
        fs::copy_file(library, folder_.File(capture::kCaptureLibraryFileName),
                      fs::copy_options::overwrite_existing);
    }

    TempProgramFolder folder_;
};

template <typename Entry>
void* Address(Entry entry) {
    return reinterpret_cast<void*>(entry);
}

TEST_F(CaptureLoaderTest, LoadsTheLibraryAndResolvesEveryEntryPoint) {
    Install(kBuiltLibrary);
    ASSERT_TRUE(LoadCaptureDll());
    EXPECT_NE(CaptureLibraryHandle, nullptr);
    const struct {
        const char* name;
        void* resolved;
    } entries[] = {
        {"GetRealWindow", Address(GetRealWindow)},
        {"GetWord", Address(GetWord)},
        {"GetRectWord", Address(GetRectWord)},
        {"SetCapWndWidth", Address(SetCapWndWidth)},
        {"GetWordEnableCap", Address(GetWordEnableCap)},
        {"GetWordIsCapEnable", Address(GetWordIsCapEnable)},
        {"SetMouseHook", Address(SetMouseHook)},
        {"RemoveMouseHook", Address(RemoveMouseHook)},
        {"MouseEnableCap", Address(MouseEnableCap)},
        {"MouseSetDelay", Address(MouseSetDelay)},
        {"GetHighlightText", Address(GetHighlightText)},
        {"FreeHighlightText", Address(FreeHighlightText)},
    };
    for (const auto& entry : entries)
        EXPECT_EQ(entry.resolved, dlsym(CaptureLibraryHandle, entry.name)) << entry.name;

    // The switches work through the resolved entry points.
    EXPECT_EQ(GetWordEnableCap(1), 0);
    EXPECT_EQ(GetWordIsCapEnable(), 1);
    EXPECT_EQ(GetWordEnableCap(0), 1);
}

TEST_F(CaptureLoaderTest, FreeingTwiceFreesOnce) {
    Install(kBuiltLibrary);
    ASSERT_TRUE(LoadCaptureDll());
    EXPECT_TRUE(FreeCaptureDll());
    EXPECT_EQ(CaptureLibraryHandle, nullptr);
    EXPECT_FALSE(FreeCaptureDll());
}

TEST_F(CaptureLoaderTest, WithoutTheLibraryNothingIsLoaded) {
    EXPECT_FALSE(LoadCaptureDll());
    EXPECT_EQ(CaptureLibraryHandle, nullptr);
    EXPECT_FALSE(FreeCaptureDll());
}

TEST_F(CaptureLoaderTest, ALibraryWithoutMouseSetDelayIsRefusedButStaysLoaded) {
    Install(kLibraryWithoutMouseSetDelay);
    const auto mouseSetDelayBefore = MouseSetDelay;
    const auto getHighlightTextBefore = GetHighlightText;

    EXPECT_FALSE(LoadCaptureDll());
    ASSERT_NE(CaptureLibraryHandle, nullptr);
    // Every entry point before the missing one was resolved from this library...
    EXPECT_EQ(Address(GetRealWindow), dlsym(CaptureLibraryHandle, "GetRealWindow"));
    EXPECT_EQ(Address(MouseEnableCap), dlsym(CaptureLibraryHandle, "MouseEnableCap"));
    // ...and nothing from the missing one on.
    EXPECT_EQ(MouseSetDelay, mouseSetDelayBefore);
    EXPECT_EQ(GetHighlightText, getHighlightTextBefore);

    EXPECT_TRUE(FreeCaptureDll());
    EXPECT_FALSE(FreeCaptureDll());
}

TEST_F(CaptureLoaderTest, FreeingKeepsTheEntryPointVariables) {
    Install(kBuiltLibrary);
    ASSERT_TRUE(LoadCaptureDll());
    const auto getWord = GetWord;
    ASSERT_TRUE(FreeCaptureDll());
    EXPECT_EQ(GetWord, getWord);
}

TEST_F(CaptureLoaderTest, TheReleaseFunctionComesFromTheLibraryNowLoadedOrNotAtAll) {
    Install(kBuiltLibrary);
    ASSERT_TRUE(LoadCaptureDll());
    ASSERT_NE(FreeHighlightText, nullptr);
    ASSERT_TRUE(FreeCaptureDll());

    // A library without a release function of its own must not have its text handed to the
    // release function of the library that was freed before it.
    Install(kLibraryWithoutReleaseFunction);
    ASSERT_TRUE(LoadCaptureDll());
    EXPECT_EQ(FreeHighlightText, nullptr);
    std::u16string text;
    EXPECT_TRUE(TakeHighlightText(0, text));
    EXPECT_EQ(text, u"fixture");
}

// Stand-ins for the library's text hand-over, to see what TakeHighlightText does with each answer.
CaptureBool DeliverText(CaptureWindow, char16_t** text) {
    static constexpr char16_t kText[] = u"划词 text";
    *text = static_cast<char16_t*>(std::malloc(sizeof kText));
    std::memcpy(*text, kText, sizeof kText);
    return 1;
}
CaptureBool DeliverNothing(CaptureWindow, char16_t**) {
    return 0;
}
int releasedTexts = 0;
void CountingRelease(char16_t* text) {
    ++releasedTexts;
    std::free(text);
}

class TakeHighlightTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedGet_ = GetHighlightText;
        savedFree_ = FreeHighlightText;
        releasedTexts = 0;
    }
    void TearDown() override {
        GetHighlightText = savedGet_;
        FreeHighlightText = savedFree_;
    }

    decltype(GetHighlightText) savedGet_;
    decltype(FreeHighlightText) savedFree_;
};

TEST_F(TakeHighlightTextTest, MovesTheTextOutAndGivesTheStringBack) {
    GetHighlightText = DeliverText;
    FreeHighlightText = CountingRelease;
    std::u16string text;
    EXPECT_TRUE(TakeHighlightText(0, text));
    EXPECT_EQ(text, u"划词 text");
    EXPECT_EQ(releasedTexts, 1);

    FreeHighlightText = nullptr;  // a library without its own release function
    EXPECT_TRUE(TakeHighlightText(0, text));
    EXPECT_EQ(text, u"划词 text");
}

TEST_F(TakeHighlightTextTest, NoTextLeavesTheVariableAlone) {
    std::u16string text = u"before";
    GetHighlightText = DeliverNothing;
    EXPECT_FALSE(TakeHighlightText(0, text));
    GetHighlightText = nullptr;  // no library
    EXPECT_FALSE(TakeHighlightText(0, text));
    EXPECT_EQ(text, u"before");
}

}  // namespace
}  // namespace zudu
