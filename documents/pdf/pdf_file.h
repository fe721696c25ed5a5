#pragma once

// The PDF back-end: the file is shown by the viewer program of the program folder, a process of
// its own whose top-level window the main window finds by its caption and embeds. The viewer ends
// with the program however the program ends, a kill included: a viewer left behind would show a
// document nobody reads, outside any window. Every operation but Open, Close and Show keeps the
// empty default, so a PDF document is never protected, annotated, saved or translated.

#include <chrono>
#include <string>

#include "documents/file.h"

namespace zudu {

// The viewer needs a moment to start before its window is sought at all.
inline constexpr std::chrono::milliseconds kViewerStartPause{1500};

class TPdfFile : public TFile {
  public:
    // Starts the viewer on FFilePath + FFileName and waits, without pumping messages, for its
    // window. When the window has not come up within win::kWindowAppearBound, FViewerWnd stays 0
    // and Close has nothing to close.
    void Open() override;
    // Asks the viewer's window to close and waits for it, within win::kWindowCloseBound.
    void Close() override;
    // The viewer shows its window by itself.
    void Show() override {}
};

// The caption of the viewer's window for a file: name + " - Foxit Reader 1.3 - [" + name + "]".
std::u16string PdfViewerCaption(const std::u16string& fileName);

}  // namespace zudu
