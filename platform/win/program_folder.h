#pragma once

// The program folder: the folder of the running executable, where the program keeps its settings,
// database, working folder and plug-ins. The environment variable ZUDU_PROGRAM_DIR names another
// folder instead, so that test programs and tools can run against a program folder of their own.

#include <filesystem>

namespace zudu::win {

std::filesystem::path ProgramFolder();

// ProgramFolder() / name.
std::filesystem::path ProgramFile(const std::filesystem::path& name);

}  // namespace zudu::win
