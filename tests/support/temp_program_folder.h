#pragma once

// A program folder of the test's own: a fresh temporary folder holding copies of the built
// config.ini and NewXJQ.dat and an empty working folder "file". While it lives, ZUDU_PROGRAM_DIR
// points at it, so everything the program reads "from the program folder" is read from there.

#include <filesystem>
#include <string>

namespace zudu::testing {

class TempProgramFolder {
  public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path File(const std::filesystem::path& name) const { return path_ / name; }

    // Writes `bytes` into the named file of the folder, replacing it.
    void WriteFile(const std::filesystem::path& name, const std::string& bytes) const;
    std::string ReadFile(const std::filesystem::path& name) const;

  private:
    std::filesystem::path path_;
    std::string previousEnvironment_;
    bool hadEnvironment_ = false;
};

// The folder the build made the program folder in (build/bin).
std::filesystem::path BuiltProgramFolder();

// The folder of the project's test data (tests/data).
std::filesystem::path TestDataFolder();

}  // namespace zudu::testing
