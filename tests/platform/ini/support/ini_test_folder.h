#pragma once

// A fresh program folder per test, with direct access to the bytes of the files in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_program_folder.h"

namespace zudu::ini::testing {

class IniTestFolder : public ::testing::Test {
  protected:
    std::filesystem::path File(const std::string& name) const { return folder_.File(name); }
    void Write(const std::string& name, const std::string& bytes) const {
        folder_.WriteFile(name, bytes);
    }
    std::string Read(const std::string& name) const { return folder_.ReadFile(name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

  private:
    zudu::testing::TempProgramFolder folder_;
};

}  // namespace zudu::ini::testing
