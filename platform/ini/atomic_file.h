#pragma once

// Whole-file reads and crash-safe whole-file writes for settings files.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zudu::ini {

// The file's bytes, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& fileName);

// Replaces the file's contents with `bytes`, creating the file when it is missing. The bytes go
// to a temporary file in the same folder, reach the disk, and then take the file's place in one
// rename, so a reader or a crash sees either the old file or the new one, never half of one. The
// file keeps its permissions; a symbolic link keeps pointing at the file it named. A file
// without any write permission counts as read-only (even for the superuser), as a read-only
// settings file should. Returns false when the file cannot be written; the file is then
// unchanged.
bool ReplaceWholeFile(const std::filesystem::path& fileName, std::string_view bytes);

}  // namespace zudu::ini
