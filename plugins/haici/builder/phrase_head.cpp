#include "plugins/haici/builder/phrase_head.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "plugins/haici/english_key.h"

namespace zudu::haici {

namespace {

// Longer phrases are descriptions, not translations of their words.
constexpr std::size_t kLongestPhrase = 4;

bool IsGrammatical(std::string_view word) {
    static constexpr std::string_view kWords[] = {
        "a",  "an",   "the",  "of",   "to",    "in",      "on", "at",  "for", "with",
        "by", "from", "into", "onto", "as",    "be",      "is", "are", "and", "or",
        "sb", "sth",  "sb's", "one",  "one's", "oneself", "up", "out", "off", "etc"};
    return std::ranges::find(kWords, word) != std::end(kWords);
}

// English words only: not "現|现[xian4]" of a cross-reference.
bool IsEnglishWord(std::string_view word) {
    return std::ranges::all_of(
        word, [](char c) { return (c >= 'a' && c <= 'z') || c == '-' || c == '\''; });
}

}  // namespace

std::string PhraseHead(std::string_view piece) {
    const auto key = EnglishKey(piece);
    std::vector<std::string> words;
    std::istringstream split(key);
    for (std::string word; split >> word;)
        words.push_back(word);
    if (words.size() < 2 || words.size() > kLongestPhrase ||
        !std::ranges::all_of(words, IsEnglishWord))
        return {};
    std::vector<std::string> content;
    std::ranges::copy_if(words, std::back_inserter(content),
                         [](const std::string& word) { return !IsGrammatical(word); });
    if (content.size() == 1)
        return content.front();
    if (content.empty())
        return {};
    if (IsVerbGloss(piece))
        return content.front();
    if (content.size() == words.size())
        return words.back();
    return {};
}

}  // namespace zudu::haici
