#pragma once

// A program folder with fake engine plug-ins in it. Each test's folder holds its own copies of the
// plug-ins, so a plug-in reads the behaviour the test wrote (see plugins/fake_engine.cpp) and
// logs its calls into that folder.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/temp_program_folder.h"

namespace zudu::testing {

class EngineProgramFolder : public TempProgramFolder {
  public:
    // Copies "Trans<Name>.so" for each of the given base names ("TransGoogle").
    explicit EngineProgramFolder(std::initializer_list<std::string> engines = AllEngines());

    static std::initializer_list<std::string> AllEngines();

    void InstallEngine(const std::string& baseName) const;

    // Replaces the plug-ins' behaviour file (UTF-8, sections per library base name).
    void SetBehaviour(const std::string& text) const;

    // The lines the plug-ins logged, in order.
    std::vector<std::string> Calls() const;
    // The logged lines of one library and operation ("TransVesk", "create").
    std::vector<std::string> Calls(const std::string& library, const std::string& operation) const;

    // Creates the named file, which releases a plug-in that holds until it exists.
    void Release(const std::string& fileName) const;
    // Waits (at most 10 s) until the named file exists: a plug-in has entered its call.
    bool WaitForFile(const std::string& fileName) const;

    // "config.ini" with the given text.
    void SetConfig(const std::string& text) const { WriteFile("config.ini", text); }
};

}  // namespace zudu::testing
