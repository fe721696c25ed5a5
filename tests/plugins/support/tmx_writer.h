#pragma once

// Translation memories written by the tests: English-Chinese units in TMX, as UTF-8 or as
// UTF-16 LE with a byte-order mark (as Windows tools write them).

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zudu::testing {

enum class TmxEncoding { Utf8, Utf16 };

void WriteEnglishChineseTmx(const std::filesystem::path& file,
                            const std::vector<std::pair<std::string, std::string>>& units,
                            TmxEncoding encoding = TmxEncoding::Utf8);

}  // namespace zudu::testing
