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

// A memory of numbered items or references: `units` segments alike but for their number, which
// goes where the pattern has "#": first, first + step, ..., written with at least `digits`
// digits. Their translations are "第<number>项。".
struct NumberedMemory {
    std::string pattern;
    int units;
    int first;
    int step;
    int digits;

    std::string Segment(int number) const;
    void WriteTo(const std::filesystem::path& file) const;
};

}  // namespace zudu::testing
