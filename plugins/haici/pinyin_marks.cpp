#include "plugins/haici/pinyin_marks.h"

#include <array>
#include <cctype>
#include <string>

namespace zudu::haici {

namespace {

// Marked forms (tones 1-4) of a, e, i, o, u, ü and their capitals, in UTF-8.
struct MarkedVowel {
    std::string_view Plain;
    std::array<std::string_view, 4> Marked;
};

constexpr std::array<MarkedVowel, 12> kVowels = {{
    {"a", {"ā", "á", "ǎ", "à"}},
    {"e", {"ē", "é", "ě", "è"}},
    {"i", {"ī", "í", "ǐ", "ì"}},
    {"o", {"ō", "ó", "ǒ", "ò"}},
    {"u", {"ū", "ú", "ǔ", "ù"}},
    {"ü", {"ǖ", "ǘ", "ǚ", "ǜ"}},
    {"A", {"Ā", "Á", "Ǎ", "À"}},
    {"E", {"Ē", "É", "Ě", "È"}},
    {"I", {"Ī", "Í", "Ǐ", "Ì"}},
    {"O", {"Ō", "Ó", "Ǒ", "Ò"}},
    {"U", {"Ū", "Ú", "Ǔ", "Ù"}},
    {"Ü", {"Ǖ", "Ǘ", "Ǚ", "Ǜ"}},
}};

bool IsVowel(char c) {
    return std::string_view("aeiouvAEIOUV").find(c) != std::string_view::npos;
}

// One syllable without its tone number; "u:" and "v" are still in it.
std::string MarkSyllable(std::string syllable, int tone) {
    std::string letters;
    for (std::size_t i = 0; i < syllable.size(); ++i) {
        if ((syllable[i] == 'u' || syllable[i] == 'U') && i + 1 < syllable.size() &&
            syllable[i + 1] == ':') {
            letters += syllable[i] == 'u' ? 'v' : 'V';
            ++i;
        } else {
            letters += syllable[i];
        }
    }
    std::size_t target = std::string::npos;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letters[i])));
        if (lower == 'a' || lower == 'e') {
            target = i;
            break;
        }
        if (lower == 'o' && i + 1 < letters.size() && std::tolower(letters[i + 1]) == 'u') {
            target = i;
            break;
        }
        if (IsVowel(letters[i]))
            target = i;
    }
    std::string out;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        std::string plain(1, letters[i]);
        if (plain == "v")
            plain = "ü";
        else if (plain == "V")
            plain = "Ü";
        if (i == target && tone >= 1 && tone <= 4) {
            for (const auto& vowel : kVowels)
                if (vowel.Plain == plain)
                    plain = std::string(vowel.Marked[static_cast<std::size_t>(tone - 1)]);
        }
        out += plain;
    }
    return out;
}

}  // namespace

std::string PinyinWithToneMarks(std::string_view numbered) {
    std::string out;
    std::size_t start = 0;
    while (start < numbered.size()) {
        std::size_t end = numbered.find(' ', start);
        if (end == std::string_view::npos)
            end = numbered.size();
        const std::string_view word = numbered.substr(start, end - start);
        const bool hasTone = !word.empty() && word.back() >= '1' && word.back() <= '5' &&
                             word.size() > 1 && std::isalpha(static_cast<unsigned char>(word[0]));
        if (!out.empty())
            out += ' ';
        out += hasTone
                   ? MarkSyllable(std::string(word.substr(0, word.size() - 1)), word.back() - '0')
                   : std::string(word);
        start = end + 1;
    }
    return out;
}

}  // namespace zudu::haici
