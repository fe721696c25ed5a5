#include "plugins/haici/builder/reading_order.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "plugins/haici/builder/meaning_labels.h"
#include "plugins/haici/builder/part_of_speech.h"
#include "plugins/haici/english_key.h"

namespace zudu::haici {

namespace {

// A reading listed one place later in CC-CEDICT needs twice the use (ln 2) to come first.
constexpr double kListPlaceWeight = 0.7;
// Proper names and wholly marked readings come after every other reading.
constexpr std::int64_t kMarkedReading = 1'000'000;
// The part of speech of a reading is judged by its first meanings.
constexpr std::size_t kMeaningsTelling = 3;

bool ReadingIs(PartOfSpeech part, const std::vector<std::string>& meanings,
               const WordNetWords& english) {
    const auto telling = std::min(meanings.size(), kMeaningsTelling);
    return std::any_of(
        meanings.begin(), meanings.begin() + static_cast<std::ptrdiff_t>(telling),
        [&](const std::string& meaning) { return MeaningIs(part, meaning, english); });
}

std::vector<std::string_view> Characters(std::string_view utf8) {
    std::vector<std::string_view> characters;
    for (std::size_t start = 0; start < utf8.size();) {
        auto end = start + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            ++end;
        characters.push_back(utf8.substr(start, end - start));
        start = end;
    }
    return characters;
}

std::vector<std::string> Syllables(std::string_view pinyin) {
    std::vector<std::string> syllables;
    std::string syllable;
    for (const char c : LowerCase(pinyin)) {
        if (c == ' ') {
            if (!syllable.empty())
                syllables.push_back(std::move(syllable));
            syllable.clear();
        } else {
            syllable += c;
        }
    }
    if (!syllable.empty())
        syllables.push_back(std::move(syllable));
    return syllables;
}

// A reading of some characters of a word: "还\x1f還\x1fhai2". Upper and lower case meet, so that
// the surname reading "Gao1" counts with "gao1", whose entry is the one a reader wants.
class Reading {
  public:
    explicit Reading(const SourceEntry& entry)
        : simplified_(Characters(entry.Simplified)),
          traditional_(Characters(entry.Traditional)),
          syllables_(Syllables(entry.Pinyin)) {}

    // Whether each character has its syllable, so that a part of the word has its reading.
    bool Aligned() const {
        return simplified_.size() == traditional_.size() && simplified_.size() == syllables_.size();
    }
    std::size_t Length() const { return simplified_.size(); }

    std::string Part(std::size_t start, std::size_t count) const {
        std::string key;
        for (const auto* characters : {&simplified_, &traditional_}) {
            for (std::size_t i = start; i < start + count; ++i)
                key += (*characters)[i];
            key += '\x1f';
        }
        for (std::size_t i = start; i < start + count; ++i)
            key += syllables_[i] + (i + 1 < start + count ? " " : "");
        return key;
    }

    std::string Whole() const { return Part(0, Length()); }

  private:
    std::vector<std::string_view> simplified_;
    std::vector<std::string_view> traditional_;
    std::vector<std::string> syllables_;
};

std::int64_t CountOf(const WordFrequencies& frequencies, const SourceEntry& entry) {
    for (const auto* word : {&entry.Simplified, &entry.Traditional}) {
        if (const auto found = frequencies.find(*word); found != frequencies.end())
            return found->second.Count;
    }
    return 0;
}

// How often each reading of a character or of a shorter word is written inside longer words.
std::unordered_map<std::string, double> UseInsideWords(const std::vector<SourceEntry>& entries,
                                                       const WordFrequencies& frequencies) {
    std::unordered_map<std::string, double> use;
    for (const auto& entry : entries) {
        const Reading reading(entry);
        const auto count = CountOf(frequencies, entry);
        if (count == 0 || reading.Length() < 2 || !reading.Aligned())
            continue;
        for (std::size_t length = 1; length < reading.Length(); ++length) {
            for (std::size_t start = 0; start + length <= reading.Length(); ++start)
                use[reading.Part(start, length)] += static_cast<double>(count);
        }
    }
    return use;
}

struct MeaningGroups {
    std::vector<std::string> Translations;  // explanations last
    std::vector<std::string> Marked;
};

MeaningGroups GroupMeanings(const std::vector<std::string>& meanings) {
    MeaningGroups groups;
    std::vector<std::string> explanations;
    for (const auto& meaning : meanings) {
        if (IsMarkedMeaning(meaning))
            groups.Marked.push_back(meaning);
        else if (IsExplanation(meaning))
            explanations.push_back(meaning);
        else
            groups.Translations.push_back(meaning);
    }
    groups.Translations.insert(groups.Translations.end(), explanations.begin(), explanations.end());
    return groups;
}

// The second meaning leads when it holds an English word the entry repeats and the first holds
// none ("to inform / to report / … / report"; "mountain pass / to close; to shut / … / to shut
// (sb in)"): CC-CEDICT's first meaning is not always the main one. Only the second: a word
// repeated further down tells of a side sense ("minute" of 分), not of the main one.
void LeadWithTheRepeatedWord(std::vector<std::string>& meanings) {
    if (meanings.size() < 2)
        return;
    std::map<std::string, int> mentions;
    std::vector<std::set<std::string>> keys;
    for (const auto& meaning : meanings) {
        auto& own = keys.emplace_back();
        for (const auto piece : MeaningPieces(meaning)) {
            if (auto key = EnglishKey(piece); !key.empty())
                own.insert(std::move(key));
        }
        for (const auto& key : own)
            ++mentions[key];
    }
    const auto repeats = [&](const std::set<std::string>& own) {
        return std::ranges::any_of(own, [&](const std::string& key) { return mentions[key] > 1; });
    };
    if (repeats(keys[1]) && !repeats(keys[0]))
        std::swap(meanings[0], meanings[1]);
}

std::vector<std::string> OrderMeanings(const std::vector<std::string>& meanings) {
    auto groups = GroupMeanings(meanings);
    LeadWithTheRepeatedWord(groups.Translations);
    groups.Translations.insert(groups.Translations.end(), groups.Marked.begin(),
                               groups.Marked.end());
    return groups.Translations;
}

std::vector<std::string> UnboundTranslations(const SourceEntry& entry) {
    std::vector<std::string> unbound;
    for (const auto& meaning : entry.Meanings) {
        if (!IsMarkedMeaning(meaning) && !IsBoundForm(meaning))
            unbound.push_back(meaning);
    }
    return unbound;
}

bool IsProperName(const SourceEntry& entry) {
    return !entry.Pinyin.empty() && std::isupper(static_cast<unsigned char>(entry.Pinyin[0]));
}

// The entries of one headword, in CC-CEDICT's order.
void RankReadings(const std::vector<SourceEntry>& entries, const std::vector<std::size_t>& group,
                  const std::unordered_map<std::string, double>& useInsideWords,
                  const WordFrequencies& frequencies, const WordNetWords& english,
                  std::vector<OrderedEntry>& ordered) {
    const auto& headword = entries[group.front()];
    const auto found = frequencies.find(headword.Simplified);
    const double alone =
        found == frequencies.end() ? 0.0 : static_cast<double>(found->second.Count);
    const auto part =
        found == frequencies.end() ? PartOfSpeech::Unknown : PartOfSpeechOfTag(found->second.Tag);

    std::vector<double> use(group.size(), 0.0);
    std::vector<bool> marked(group.size(), false);
    std::vector<bool> fitsAlone(group.size(), false);
    double fittingUse = 0.0;
    for (std::size_t i = 0; i < group.size(); ++i) {
        const auto& entry = entries[group[i]];
        const Reading reading(entry);
        if (reading.Aligned()) {
            if (const auto inside = useInsideWords.find(reading.Whole());
                inside != useInsideWords.end())
                use[i] = inside->second;
        }
        const auto unbound = UnboundTranslations(entry);
        marked[i] = IsProperName(entry) || unbound.empty();
        fitsAlone[i] =
            !marked[i] && part != PartOfSpeech::Unknown && ReadingIs(part, unbound, english);
        if (fitsAlone[i])
            fittingUse += use[i] + 1.0;
    }
    for (std::size_t i = 0; i < group.size(); ++i) {
        // The headword written alone, shared among the readings of its part of speech as they
        // are shared inside words.
        const double share = fitsAlone[i] ? alone * (use[i] + 1.0) / fittingUse : 0.0;
        const double score = std::log1p(use[i] + share) - kListPlaceWeight * static_cast<double>(i);
        ordered[group[i]].ReadingRank =
            (marked[i] ? kMarkedReading : 0) - std::llround(score * 1000.0);
    }
}

}  // namespace

std::vector<OrderedEntry> OrderReadings(const std::vector<SourceEntry>& entries,
                                        const WordFrequencies& frequencies,
                                        const WordNetWords& english) {
    const auto useInsideWords = UseInsideWords(entries, frequencies);
    std::unordered_map<std::string_view, std::vector<std::size_t>> headwords;
    for (std::size_t i = 0; i < entries.size(); ++i)
        headwords[entries[i].Simplified].push_back(i);

    std::vector<OrderedEntry> ordered(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        ordered[i].Meanings = OrderMeanings(entries[i].Meanings);
    for (const auto& [headword, group] : headwords)
        RankReadings(entries, group, useInsideWords, frequencies, english, ordered);
    return ordered;
}

}  // namespace zudu::haici
