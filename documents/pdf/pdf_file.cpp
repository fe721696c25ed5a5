#include "documents/pdf/pdf_file.h"

#include <thread>

#include "platform/text/utf8.h"
#include "platform/win/pdf_viewer_name.h"
#include "platform/win/program_folder.h"
#include "platform/win/start_program.h"

namespace zudu {
namespace {

// A window of the viewer with this caption is not the document's; it is closed at open.
constexpr char kViewerMainCaption[] = "Foxit Reader";

}  // namespace

std::u16string PdfViewerCaption(const std::u16string& fileName) {
    return fileName + u" - Foxit Reader 1.3 - [" + fileName + u"]";
}

void TPdfFile::Open() {
    // File names and window captions leave the program in the system's own 8-bit form, UTF-8, so
    // every name that the file system can hold opens and is found.
    const std::string path = text::ToUtf8(FFilePath + FFileName);
    // The viewer's whole command line is the quoted path. It is one argument that no shell sees,
    // so nothing in the name can run anything.
    win::StartProgram(win::ProgramFile(win::kPdfViewerProgramName), {"\"" + path + "\""},
                      win::ChildLifetime::EndsWithCaller);
    std::this_thread::sleep_for(kViewerStartPause);
    FWindowCaption = PdfViewerCaption(FFileName);
    FViewerWnd = win::WaitForWindowByCaption(text::ToUtf8(FWindowCaption), win::kWindowAppearBound);
    if (const win::WindowHandle other = win::FindWindowByCaption(kViewerMainCaption))
        win::CloseWindow(other);
    FKind = kPdfKind;
}

void TPdfFile::Close() {
    if (FViewerWnd != 0)
        win::CloseWindow(FViewerWnd);
}

}  // namespace zudu
