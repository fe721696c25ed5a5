#pragma once

// The record of the program that other tools of the maker look up: its title and path under
// "Software\qelvor\Tools\<program name>". Linux has no registry: the record is the section
// <program name> of the INI file "qelvor/Tools.ini" in the user's settings folder
// ($XDG_CONFIG_HOME, by default ~/.config), with the same value names and 8-bit values.

#include <filesystem>
#include <string>

namespace zudu::ui {

struct TExeInfo {
    std::u16string ExeName;  // the executable's file name without folder and extension
    std::u16string AppTitle;
    std::u16string ExePath;  // the executable's full path
};

std::filesystem::path ToolRecordFile();

// Writes "title" and "path" where they differ (without regard to letter case) from the recorded
// values. Nothing is written when the record's folder cannot be made; failed writes are ignored.
void RecordToolInfo(const TExeInfo& info, const std::filesystem::path& recordFile);

// RecordToolInfo for the running program and the application title.
void RegisterToolInfo();

}  // namespace zudu::ui
