#pragma once

// The file name of the PDF viewer program in the program folder. The viewer's build reads the
// name from this line, so the program file and the code that starts it always agree.

namespace zudu::win {

inline constexpr char kPdfViewerProgramName[] = "zudu-pdfviewer";

// The window class (the class part of WM_CLASS) of the viewer's windows. The main window takes a
// highlight capture only while the foreground window's class holds "Afx:400000:8", the class of
// the viewer this one stands in for, so the viewer carries that class.
inline constexpr char kPdfViewerWindowClass[] = "Afx:400000:8";

}  // namespace zudu::win
