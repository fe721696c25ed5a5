#pragma once

// The words and phrases WordNet holds for each part of speech ("capital city" is a noun, "all"
// an adverb as well), read from the index.* files of its "dict" folder.

#include <filesystem>
#include <string>
#include <unordered_set>

namespace zudu::haici {

using WordNetLemmas = std::unordered_set<std::string>;

// The lemmas of one index file, lower case, phrases with blanks ("capital city"); throws when
// the file cannot be read.
WordNetLemmas ReadWordNetIndex(const std::filesystem::path& file);

struct WordNetWords {
    WordNetLemmas Nouns;
    WordNetLemmas Verbs;
    WordNetLemmas Adjectives;
    WordNetLemmas Adverbs;

    bool Holds(const std::string& word) const {
        return Nouns.contains(word) || Verbs.contains(word) || Adjectives.contains(word) ||
               Adverbs.contains(word);
    }
};

WordNetWords ReadWordNetWords(const std::filesystem::path& wordnetFolder);

}  // namespace zudu::haici
