#pragma once

// The English forms a reader looks up that the dictionary holds under another word, read from
// WordNet's files: irregular forms ("took" for "take", "children" for "child"), regular
// inflections ("banks", "running", "bigger") and British spellings ("colour" for "color").

#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>

namespace zudu::haici {

// Form -> the base words it may stand for (never itself).
using EnglishForms = std::unordered_map<std::string, std::set<std::string>>;

// Reads index.*, *.exc and data.* of a WordNet "dict" folder; throws when a file is missing.
EnglishForms ReadEnglishForms(const std::filesystem::path& wordnetFolder);

}  // namespace zudu::haici
