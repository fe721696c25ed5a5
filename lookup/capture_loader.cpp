#include "lookup/capture_loader.h"

#include <dlfcn.h>

#include <cstdlib>

#include "capture/capture_library_name.h"
#include "platform/win/program_folder.h"

namespace zudu {

void* CaptureLibraryHandle = nullptr;

decltype(&::GetRealWindow) GetRealWindow = nullptr;
decltype(&::GetWord) GetWord = nullptr;
decltype(&::GetRectWord) GetRectWord = nullptr;
decltype(&::SetCapWndWidth) SetCapWndWidth = nullptr;
decltype(&::GetWordEnableCap) GetWordEnableCap = nullptr;
decltype(&::GetWordIsCapEnable) GetWordIsCapEnable = nullptr;
decltype(&::SetMouseHook) SetMouseHook = nullptr;
decltype(&::RemoveMouseHook) RemoveMouseHook = nullptr;
decltype(&::MouseEnableCap) MouseEnableCap = nullptr;
decltype(&::MouseSetDelay) MouseSetDelay = nullptr;
decltype(&::GetHighlightText) GetHighlightText = nullptr;
decltype(&::FreeHighlightText) FreeHighlightText = nullptr;

namespace {

// Resolves the named entry point into `entry`; false (and `entry` untouched) when it is missing.
template <typename Entry>
bool Resolve(const char* name, Entry& entry) {
    void* address = dlsym(CaptureLibraryHandle, name);
    if (address == nullptr)
        return false;
    entry = reinterpret_cast<Entry>(address);
    return true;
}

}  // namespace

bool LoadCaptureDll() {
    // The library is taken from the program folder only, as the program's own part.
    const std::string path = win::ProgramFile(capture::kCaptureLibraryFileName).string();
    CaptureLibraryHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (CaptureLibraryHandle == nullptr)
        return false;

    const bool resolved =
        Resolve("GetRealWindow", GetRealWindow) && Resolve("GetWord", GetWord) &&
        Resolve("GetRectWord", GetRectWord) && Resolve("SetCapWndWidth", SetCapWndWidth) &&
        Resolve("GetWordEnableCap", GetWordEnableCap) &&
        Resolve("GetWordIsCapEnable", GetWordIsCapEnable) &&
        Resolve("SetMouseHook", SetMouseHook) && Resolve("RemoveMouseHook", RemoveMouseHook) &&
        Resolve("MouseEnableCap", MouseEnableCap) && Resolve("MouseSetDelay", MouseSetDelay) &&
        Resolve("GetHighlightText", GetHighlightText);
    if (!resolved)
        return false;
    // The text must go back to the library that handed it over: a release function left from a
    // library freed before would point into code that is gone.
    FreeHighlightText = nullptr;
    Resolve("FreeHighlightText", FreeHighlightText);
    return true;
}

bool FreeCaptureDll() {
    if (CaptureLibraryHandle == nullptr)
        return false;
    dlclose(CaptureLibraryHandle);
    CaptureLibraryHandle = nullptr;
    return true;
}

bool TakeHighlightText(CaptureWindow window, std::u16string& text) {
    if (GetHighlightText == nullptr)
        return false;
    char16_t* delivered = nullptr;
    if (GetHighlightText(window, &delivered) != 1)
        return false;
    if (delivered == nullptr) {
        text.clear();
        return true;
    }
    text = delivered;
    // The library allocates with the system allocator; one without its own release function
    // is given back to that.
    if (FreeHighlightText != nullptr)
        FreeHighlightText(delivered);
    else
        std::free(delivered);
    return true;
}

}  // namespace zudu
