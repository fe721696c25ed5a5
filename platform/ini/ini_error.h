#pragma once

// The error an INI write raises when the file cannot be written, with the class library's text
// "Unable to write to <file>".

#include <filesystem>
#include <stdexcept>

namespace zudu::ini {

class IniWriteError : public std::runtime_error {
  public:
    explicit IniWriteError(const std::filesystem::path& fileName)
        : std::runtime_error("Unable to write to " + fileName.string()), fileName_(fileName) {}

    const std::filesystem::path& FileName() const { return fileName_; }

  private:
    std::filesystem::path fileName_;
};

}  // namespace zudu::ini
