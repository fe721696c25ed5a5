#pragma once

// The file name of the PDF viewer program in the program folder. The viewer's build reads the
// name from this line, so the program file and the code that starts it always agree.

namespace zudu::win {

inline constexpr char kPdfViewerProgramName[] = "zudu-pdfviewer";

}  // namespace zudu::win
