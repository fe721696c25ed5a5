#include "plugins/haici/builder/english_forms.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "plugins/haici/builder/wordnet_index.h"

namespace zudu::haici {

namespace {

namespace fs = std::filesystem;
using Lemmas = std::unordered_set<std::string>;

struct Suffix {
    std::string_view Form;
    std::string_view Lemma;
};

// WordNet's own rules of detachment, read backwards: a form is a base word of that part of
// speech with the suffix changed.
constexpr Suffix kNounSuffixes[] = {{"s", ""},      {"ses", "s"},   {"xes", "x"},   {"zes", "z"},
                                    {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
constexpr Suffix kVerbSuffixes[] = {{"s", ""},   {"ies", "y"}, {"es", "e"},  {"es", ""},
                                    {"ed", "e"}, {"ed", ""},   {"ing", "e"}, {"ing", ""}};
constexpr Suffix kAdjectiveSuffixes[] = {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};

bool IsSingleWord(std::string_view word) {
    return !word.empty() && word.find('_') == std::string_view::npos;
}

std::ifstream Open(const fs::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return in;
}

// The single words of an index file: the inflection rules apply to words, not phrases.
Lemmas ReadIndex(const fs::path& file) {
    Lemmas lemmas;
    for (const auto& lemma : ReadWordNetIndex(file)) {
        if (lemma.find(' ') == std::string::npos)
            lemmas.insert(lemma);
    }
    return lemmas;
}

void AddExceptions(const fs::path& file, EnglishForms& forms) {
    auto in = Open(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string form, lemma;
        words >> form;
        while (words >> lemma) {
            if (IsSingleWord(form) && IsSingleWord(lemma) && form != lemma)
                forms[form].insert(lemma);
        }
    }
}

bool IsVowel(char c) {
    return std::string_view("aeiou").find(c) != std::string_view::npos;
}

// "run" -> "running", "stop" -> "stopped", "big" -> "bigger": a short final consonant doubles.
bool DoublesItsLastLetter(const std::string& word) {
    const auto n = word.size();
    return n >= 3 && !IsVowel(word[n - 1]) &&
           std::string_view("wxy").find(word[n - 1]) == std::string_view::npos &&
           IsVowel(word[n - 2]) && !IsVowel(word[n - 3]);
}

void AddInflections(const Lemmas& lemmas, std::span<const Suffix> suffixes,
                    std::span<const std::string_view> doubledEndings, EnglishForms& forms) {
    for (const auto& lemma : lemmas) {
        for (const auto& suffix : suffixes) {
            if (!lemma.ends_with(suffix.Lemma))
                continue;
            auto form =
                lemma.substr(0, lemma.size() - suffix.Lemma.size()) + std::string(suffix.Form);
            if (form != lemma)
                forms[form].insert(lemma);
        }
        if (DoublesItsLastLetter(lemma)) {
            for (const auto ending : doubledEndings)
                forms[lemma + lemma.back() + std::string(ending)].insert(lemma);
        }
    }
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// "colour" and "color", "centre" and "center", "realise" and "realize", "travelled" and
// "traveled": the British word when the American one stands in the same synonym set.
bool IsBritishSpellingOf(const std::string& british, const std::string& american) {
    if (british == american)
        return false;
    static constexpr std::pair<std::string_view, std::string_view> changes[] = {
        {"our", "or"}, {"is", "iz"}, {"ys", "yz"}, {"ence", "ense"}, {"ogue", "og"}, {"ll", "l"}};
    if (british.ends_with("re") && british.substr(0, british.size() - 2) + "er" == american)
        return true;
    return std::ranges::any_of(changes, [&](const auto& change) {
        return Replaced(british, change.first, change.second) == american;
    });
}

// A synset line: "offset lex_filenum ss_type w_cnt word lex_id [word lex_id...] ...", w_cnt in
// hexadecimal; adjectives may carry a marker "(a)", "(p)" or "(ip)" on the word.
std::vector<std::string> SynsetWords(const std::string& line) {
    std::istringstream fields(line);
    std::string offset, fileNumber, type, countText;
    if (!(fields >> offset >> fileNumber >> type >> countText))
        return {};
    const auto count = std::stoul(countText, nullptr, 16);
    std::vector<std::string> words;
    for (unsigned long i = 0; i < count; ++i) {
        std::string word, lexId;
        if (!(fields >> word >> lexId))
            break;
        word = word.substr(0, word.find('('));
        std::ranges::transform(word, word.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (IsSingleWord(word))
            words.push_back(std::move(word));
    }
    return words;
}

void AddBritishSpellings(const fs::path& file, EnglishForms& spellings) {
    auto in = Open(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(' '))
            continue;
        const auto words = SynsetWords(line);
        for (const auto& british : words) {
            for (const auto& american : words) {
                if (IsBritishSpellingOf(british, american))
                    spellings[british].insert(american);
            }
        }
    }
}

}  // namespace

EnglishForms ReadEnglishForms(const fs::path& wordnetFolder) {
    EnglishForms forms;
    constexpr std::string_view kVerbDoubled[] = {"ed", "ing"};
    constexpr std::string_view kAdjectiveDoubled[] = {"er", "est"};
    AddInflections(ReadIndex(wordnetFolder / "index.noun"), kNounSuffixes, {}, forms);
    AddInflections(ReadIndex(wordnetFolder / "index.verb"), kVerbSuffixes, kVerbDoubled, forms);
    AddInflections(ReadIndex(wordnetFolder / "index.adj"), kAdjectiveSuffixes, kAdjectiveDoubled,
                   forms);
    for (const auto* part : {"noun", "verb", "adj", "adv"})
        AddExceptions(wordnetFolder / (std::string(part) + ".exc"), forms);

    EnglishForms spellings;
    for (const auto* part : {"noun", "verb", "adj", "adv"})
        AddBritishSpellings(wordnetFolder / (std::string("data.") + part), spellings);
    // "colours" -> "colour" -> "color": a British base word brings its American one along.
    for (auto& [form, lemmas] : forms) {
        std::set<std::string> american;
        for (const auto& lemma : lemmas) {
            if (const auto found = spellings.find(lemma); found != spellings.end())
                american.insert(found->second.begin(), found->second.end());
        }
        american.erase(form);
        lemmas.insert(american.begin(), american.end());
    }
    for (auto& [british, american] : spellings)
        forms[british].insert(american.begin(), american.end());
    return forms;
}

}  // namespace zudu::haici
