#pragma once

// Loading the screen word-capture library (capture/capture_api.h) and resolving its entry points.
// The main window loads it at start and frees it at exit; its handlers call the entry points
// through the variables below, which stay empty (nullptr) for a library that is not there.

#include <string>

#include "capture/capture_api.h"

namespace zudu {

// The library handle; nullptr while none is loaded.
extern void* CaptureLibraryHandle;

// One variable per entry point, in the order in which they are resolved.
extern decltype(&::GetRealWindow) GetRealWindow;
extern decltype(&::GetWord) GetWord;
extern decltype(&::GetRectWord) GetRectWord;
extern decltype(&::SetCapWndWidth) SetCapWndWidth;
extern decltype(&::GetWordEnableCap) GetWordEnableCap;
extern decltype(&::GetWordIsCapEnable) GetWordIsCapEnable;
extern decltype(&::SetMouseHook) SetMouseHook;
extern decltype(&::RemoveMouseHook) RemoveMouseHook;
extern decltype(&::MouseEnableCap) MouseEnableCap;
extern decltype(&::MouseSetDelay) MouseSetDelay;
extern decltype(&::GetHighlightText) GetHighlightText;
// How the text that GetHighlightText hands over is given back; looked up after the eleven and
// not required of the library (nullptr when the library last loaded has none).
extern decltype(&::FreeHighlightText) FreeHighlightText;

// Loads the library from the program folder and resolves the eleven entry points. False when the
// library is missing, or at the first entry point it lacks: the library then stays loaded and the
// entry points resolved so far stay set.
bool LoadCaptureDll();

// Frees a loaded library: true when one was loaded, false otherwise. The entry-point variables
// keep their values.
bool FreeCaptureDll();

// Calls GetHighlightText for the window and moves the delivered text into `text`, giving the
// library's string back; false (and `text` untouched) when no text was delivered.
bool TakeHighlightText(CaptureWindow window, std::u16string& text);

}  // namespace zudu
