#include "plugins/haici/builder/word_frequencies.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace zudu::haici {

namespace {

// jieba's tags of grammatical words: prepositions, adverbs, pronouns, conjunctions, particles,
// modal and interjection words, onomatopoeia, classifiers, numerals, places.
bool IsGrammaticalTag(const std::string& tag) {
    static const std::set<std::string> tags = {"p",  "d",  "r", "c", "u", "ul", "uj", "uz", "ug",
                                               "uv", "ud", "y", "e", "o", "q",  "f",  "m",  "mq"};
    return tags.contains(tag);
}

}  // namespace

WordFrequencies ReadWordFrequencies(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    WordFrequencies frequencies;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word, tag;
        std::int64_t count = 0;
        if (!(fields >> word >> count))
            continue;
        fields >> tag;
        auto& use = frequencies[word];
        if (count >= use.Count)
            use = WordUse{count, IsGrammaticalTag(tag), tag};
    }
    return frequencies;
}

}  // namespace zudu::haici
