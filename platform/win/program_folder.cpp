#include "platform/win/program_folder.h"

#include <cstdlib>

namespace zudu::win {

std::filesystem::path ProgramFolder() {
    if (const char* overridden = std::getenv("ZUDU_PROGRAM_DIR"); overridden && *overridden) {
        return std::filesystem::path(overridden);
    }
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path();
    return executable.parent_path();
}

std::filesystem::path ProgramFile(const std::filesystem::path& name) {
    return ProgramFolder() / name;
}

}  // namespace zudu::win
