#pragma once

// "Error.txt" in the program folder, the list of downloads to resume: 8-bit text, one record a
// line, the job id in decimal, "%*%", then the record's name. The file must exist; nothing
// creates it, and both routines throw std::runtime_error when it is missing.

#include <string>

namespace zudu {

// Rewrites the file without the records of that id and name. Always false.
bool RemoveErrorRecord(const std::u16string& id, const std::u16string& name);
// Appends the record of SelectedFileId and ErrorRecordName. Always false.
bool AddErrorRecord();

}  // namespace zudu
