#pragma once

// LabTable of the local database: the annotations written into the open document, so that a
// second click on the same text can replace its annotation and the full-text translation can first
// remove the paragraph annotations. Every operation works on DataModule1->qLab and runs on the
// user-interface thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace zudu {

// A text value as LabTable statements carry it between single quotes: every "'" doubled, every
// ":" doubled, then UTF-8 made one UTF-16 unit at a time. The doubled colons are stored as they
// are; readers of the table undo them.
std::string LabTableValue(std::u16string_view text);

// The id of the first row whose src equals `source` and whose chosen column (the word column
// tar_ci when `wordColumn`, else the paragraph column Tar_ex) is not empty, or -1. An error is
// shown in a message box and gives -1.
std::int32_t FindLabEntry(std::u16string_view source, bool wordColumn);

// Deletes every row; errors are ignored.
void ClearLabTable();

// Adds one row; errors pass to the caller.
void InsertLabEntry(std::u16string_view source, std::u16string_view tarCi,
                    std::u16string_view tarEx);

// Sets both text columns of the row with that id; an error is shown in a message box.
void UpdateLabEntry(std::u16string_view tarCi, std::u16string_view tarEx, std::int32_t id);

// The chosen column of the row with that id (colons still doubled), or empty text when there is
// no such row. Errors pass to the caller.
std::u16string ReadLabEntry(std::int32_t id, bool wordColumn);

}  // namespace zudu
