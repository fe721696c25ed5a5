#include "tests/support/temp_program_folder.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace zudu::testing {

std::filesystem::path BuiltProgramFolder() {
    return ZUDU_BUILD_PROGRAM_DIR;
}

std::filesystem::path TestDataFolder() {
    return std::filesystem::path(ZUDU_SOURCE_DIR) / "tests/data";
}

TempProgramFolder::TempProgramFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("zudu-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_ / "file");
    for (const char* name : {"config.ini", "NewXJQ.dat"}) {
        std::filesystem::copy_file(BuiltProgramFolder() / name, path_ / name);
    }
    if (const char* previous = std::getenv("ZUDU_PROGRAM_DIR")) {
        hadEnvironment_ = true;
        previousEnvironment_ = previous;
    }
    setenv("ZUDU_PROGRAM_DIR", path_.c_str(), 1);
}

TempProgramFolder::~TempProgramFolder() {
    if (hadEnvironment_) {
        setenv("ZUDU_PROGRAM_DIR", previousEnvironment_.c_str(), 1);
    } else {
        unsetenv("ZUDU_PROGRAM_DIR");
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempProgramFolder::WriteFile(const std::filesystem::path& name,
                                  const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + (path_ / name).string());
}

std::string TempProgramFolder::ReadFile(const std::filesystem::path& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace zudu::testing
