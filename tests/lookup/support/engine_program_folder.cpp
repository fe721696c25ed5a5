/*
 * Sets up a temporary program folder with copies of the fake engine plug-ins and reads back what
 * they did. The constructor copies each named plug-in in, and SetBehaviour writes the file those
 * copies read. Calls splits their log into lines. Release and WaitForFile let a test hand-shake
 * with a plug-in that holds until a file appears.
 */
#include "tests/lookup/support/engine_program_folder.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace zudu::testing {

std::initializer_list<std::string> EngineProgramFolder::AllEngines() {
    // The eight base names the default constructor installs when a test names none.
    static const std::initializer_list<std::string> engines{
        "TransGoogle", "TransBaidu", "TransYoudao", "TransWlzg",
        "TransYahoo",  "TransVesk",  "TransHaici",  "TransWenguo"};
    return engines;
}

EngineProgramFolder::EngineProgramFolder(std::initializer_list<std::string> engines) {
    for (const std::string& engine : engines)
        InstallEngine(engine);
}

void EngineProgramFolder::InstallEngine(const std::string& baseName) const {
    // The copy comes from the build's plug-in directory, and overwrite_existing lets InstallEngine
    // be called again for a name the constructor already copied.
    std::filesystem::copy_file(std::filesystem::path(ZUDU_TEST_PLUGIN_DIR) / (baseName + ".so"),
                               File(baseName + ".so"),
                               std::filesystem::copy_options::overwrite_existing);
}

void EngineProgramFolder::SetBehaviour(const std::string& text) const {
    WriteFile("fake_engines.ini", text);
}

std::vector<std::string> EngineProgramFolder::Calls() const {
    std::vector<std::string> lines;
    std::istringstream log(ReadFile("fake_engine_calls.log"));
    // Each line becomes one entry, without its newline, in the order the plug-ins logged them.
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> EngineProgramFolder::Calls(const std::string& library,
                                                    const std::string& operation) const {
    std::vector<std::string> lines;
    // The trailing space means "TransVesk create " matches "TransVesk create 1" but not a line
    // whose operation merely starts with "create".
    const std::string prefix = library + " " + operation + " ";
    for (const std::string& line : Calls()) {
        // rfind at position 0 only tests whether the line starts with the prefix.
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

void EngineProgramFolder::Release(const std::string& fileName) const {
    // WaitForFile and the plug-in only care that the file exists; the "1" is not read here.
    WriteFile(fileName, "1");
}

bool EngineProgramFolder::WaitForFile(const std::string& fileName) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every 2 ms and gives up after 10 s of steady-clock time, so a test fails instead of
    // hanging.
    while (!std::filesystem::exists(File(fileName))) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace zudu::testing
