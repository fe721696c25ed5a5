#include "plugins/haici/builder/part_of_speech.h"

#include <algorithm>
#include <cctype>

#include "plugins/haici/english_key.h"

namespace zudu::haici {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool PieceIs(PartOfSpeech part, std::string_view piece, const WordNetWords& english) {
    const auto lower = LowerCase(piece);
    const bool verb = IsVerbGloss(piece);
    const bool particle =
        lower.find("particle") != std::string::npos || lower.find("marker") != std::string::npos;
    const auto key = EnglishKey(piece);
    switch (part) {
        case PartOfSpeech::Verb:
            return verb;
        case PartOfSpeech::Particle:
            return particle;
        case PartOfSpeech::Classifier:
            return lower.starts_with("classifier");
        case PartOfSpeech::Adverb:
            return !verb && english.Adverbs.contains(key);
        case PartOfSpeech::Adjective:
            return !verb && english.Adjectives.contains(key);
        case PartOfSpeech::Noun:
            return !verb && english.Nouns.contains(key);
        case PartOfSpeech::FunctionWord:  // "and", "of", "because of": not in WordNet
            return !key.empty() && !english.Holds(key);
        case PartOfSpeech::Unknown:
            return false;
    }
    return false;
}

}  // namespace

// jieba's tags: v verbs, u... particles, y modal and e interjection words, d adverbs, a
// adjectives, n nouns, t time words, s places, p prepositions, c conjunctions, r pronouns, q
// classifiers. Names (nr, ns) and numerals tell nothing of a reading.
PartOfSpeech PartOfSpeechOfTag(const std::string& tag) {
    if (tag.empty())
        return PartOfSpeech::Unknown;
    if (tag.starts_with('v'))
        return PartOfSpeech::Verb;
    if (tag.starts_with('u') || tag == "y" || tag == "e")
        return PartOfSpeech::Particle;
    if (tag == "d" || tag == "dg")
        return PartOfSpeech::Adverb;
    if (tag.starts_with('a'))
        return PartOfSpeech::Adjective;
    if (tag == "n" || tag == "ng" || tag == "nz" || tag == "t" || tag == "s")
        return PartOfSpeech::Noun;
    if (tag == "p" || tag == "c" || tag == "r")
        return PartOfSpeech::FunctionWord;
    if (tag == "q")
        return PartOfSpeech::Classifier;
    return PartOfSpeech::Unknown;
}

std::vector<std::string_view> MeaningPieces(std::string_view meaning) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; start <= meaning.size();) {
        auto end = meaning.find(';', start);
        if (end == std::string_view::npos)
            end = meaning.size();
        pieces.push_back(Trimmed(meaning.substr(start, end - start)));
        start = end + 1;
    }
    return pieces;
}

bool MeaningIs(PartOfSpeech part, std::string_view meaning, const WordNetWords& english) {
    return std::ranges::any_of(MeaningPieces(meaning),
                               [&](auto piece) { return PieceIs(part, piece, english); });
}

}  // namespace zudu::haici
