#pragma once

// A program folder of the test's own with copies of the real offline plug-ins, the dictionary
// file they read, and the program's bridge to call them as the look-up does.

#include <cstdint>
#include <string>

#include "foundation/trans_records.h"
#include "tests/support/temp_program_folder.h"

namespace zudu::testing {

class PluginProgramFolder : public TempProgramFolder {
  public:
    PluginProgramFolder();

    // The shipped sample corpus, copied into the folder "corpus".
    void InstallSampleCorpus() const;
    // Copies a file into the folder "corpus" under `name`.
    void AddCorpusFile(const std::filesystem::path& source, const std::string& name) const;
    std::filesystem::path CorpusFolder() const { return File("corpus"); }
};

// One dictionary call through the bridge, as the look-up worker makes it: its senses.
PMeanSecArr LookUpWith(const std::u16string& library, const std::u16string& text,
                       std::int32_t srcLcid, std::int32_t tarLcid);

// One corpus call through the bridge: its hits.
TQiyeResultArr CorpusHits(const std::u16string& text, std::int32_t srcLcid, std::int32_t tarLcid);

// The texts of all senses of an answer, in order.
std::vector<std::u16string> SenseTexts(const PMeanSecArr& sections);

inline constexpr std::int32_t kChinese = 2052;
inline constexpr std::int32_t kEnglish = 1033;
inline constexpr std::int32_t kJapanese = 1041;
inline constexpr std::int32_t kTraditional = 1028;

}  // namespace zudu::testing
