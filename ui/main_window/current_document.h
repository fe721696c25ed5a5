#pragma once

// The current document as the main window's commands look at it.

#include "documents/file.h"

namespace zudu {

// The document object of CurrentDocument; nullptr when there is none.
TFile* CurrentFile();
// Like CurrentFile, but a missing document is an error (std::runtime_error).
TFile& RequireCurrentFile();

bool InWordMode();
bool InPdfMode();

// True when the Word document of `file` is protected; false for any other document.
bool DocumentProtected(const TFile& file);

// Word mode and the document's text, trimmed of white space and control characters at both ends,
// is not empty. Errors while reading the text pass to the caller.
bool DocumentHasText();

}  // namespace zudu
