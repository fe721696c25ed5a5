#pragma once

// The working folder "file" of the program folder: it holds the working copy of the open
// document (and the pictures a full-text walk sets aside). The program never creates it.

#include <filesystem>

namespace zudu {

std::filesystem::path WorkingFolder();

// Deletes every file in the working folder, hidden ones too, one by one; subfolders stay, and so
// does a file that cannot be deleted, without a message.
void EmptyWorkingFolder();

// Copies `source` into the working folder under its own name and returns the copy's path. Fails
// (std::filesystem::filesystem_error) when that name already exists there.
std::filesystem::path CopyIntoWorkingFolder(const std::filesystem::path& source);

}  // namespace zudu
