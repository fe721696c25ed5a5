#pragma once

// How often Chinese words are written, from a word-frequency list of the "word count tag" kind
// (jieba's dict.txt: "银行 7684 n"), so that the everyday translation of an English word comes
// before rare and literary ones.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace zudu::haici {

struct WordUse {
    std::int64_t Count = 0;
    // Mostly written as a grammatical word (preposition, adverb, pronoun, particle...): its count
    // says little about its other meanings ("于" is "at" far more often than "to take").
    bool Grammatical = false;
    // jieba's part-of-speech tag ("v", "n", "d", "uj"...), empty when the list gives none.
    std::string Tag;
};

using WordFrequencies = std::unordered_map<std::string, WordUse>;

// Throws when the file cannot be read.
WordFrequencies ReadWordFrequencies(const std::filesystem::path& file);

}  // namespace zudu::haici
