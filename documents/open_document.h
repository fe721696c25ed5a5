#pragma once

// Opening a document: the factory chosen by the file's extension becomes CurrentDocument, and its
// document object opens the file.

#include <cstdint>
#include <string>

namespace zudu {

// The extension of a path with its dot: the text from the last "." when that dot lies in the
// file name (after the last "/"); otherwise empty.
std::u16string PathExtension(const std::u16string& path);

// Opens the file at `path` as the current document. CurrentDocument is nullptr afterwards when
// the extension has no back-end. Otherwise it holds the new factory even when opening failed:
// every error of the back-end ends this call silently, and the document's FKind then tells that
// nothing is open.
//
// The factory that was current is freed first. Its callers close its document before they open
// another one, so nothing of it is in use any more; keeping it until the program ends would only
// hold an engine or a viewer window handle for nothing.
void OpenDocument(const std::u16string& path, std::int32_t mode);

}  // namespace zudu
