#pragma once

// The working folder "file" of the program folder: it holds the working copy of the open
// document (and the pictures a full-text walk sets aside). A missing folder is made when a copy
// goes into it.

#include <filesystem>

namespace zudu {

std::filesystem::path WorkingFolder();

// Deletes every file in the working folder, hidden ones too, one by one; subfolders stay, and so
// does a file that cannot be deleted, without a message.
void EmptyWorkingFolder();

// True when `file` lies directly in the working folder (by whatever path it is named).
bool LiesInWorkingFolder(const std::filesystem::path& file);

// Copies `source` into the working folder under its own name and returns the copy's path, making
// the folder first when it is missing. Fails (std::runtime_error) when the folder cannot be made,
// and (std::filesystem::filesystem_error) when that name already exists there.
std::filesystem::path CopyIntoWorkingFolder(const std::filesystem::path& source);

}  // namespace zudu
