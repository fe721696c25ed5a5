#include "plugins/haici/builder/meaning_labels.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "plugins/haici/english_key.h"

namespace zudu::haici {

namespace {

// More words than this make a description, not a translation.
constexpr std::size_t kExplanationWords = 15;

// "variant of 和", "old variant of 和", "unofficial variant of 瞭", "erhua variant of 玩".
bool IsVariant(const std::string& meaning) {
    const auto at = meaning.find("variant of");
    return at == 0 || (at != std::string::npos && meaning.find(' ') + 1 == at);
}

}  // namespace

bool IsMarkedMeaning(std::string_view meaning) {
    static constexpr std::string_view kLeading[] = {
        "(literary)", "(archaic)",  "(old)",       "(dialect)",  "(classical)",
        "(tw)",       "(loanword)", "(cantonese)", "(obsolete)", "surname",
        "taiwan pr.", "used in",    "abbr. for",   "see "};
    static constexpr std::string_view kTrailing[] = {"(loanword)", "(old)",     "(literary)",
                                                     "(archaic)",  "(dialect)", "(tw)"};
    const auto lower = LowerCase(meaning);
    return IsVariant(lower) ||
           std::ranges::any_of(kLeading, [&](auto mark) { return lower.starts_with(mark); }) ||
           std::ranges::any_of(kTrailing, [&](auto mark) { return lower.ends_with(mark); });
}

bool IsBoundForm(std::string_view meaning) {
    return LowerCase(meaning).starts_with("(bound form)");
}

bool IsExplanation(std::string_view meaning) {
    // Notes in parentheses ("(after a verb) a bit") are not the meaning's own words.
    std::size_t words = 0;
    int depth = 0;
    bool inWord = false;
    for (const char c : meaning) {
        if (c == '(' || c == ')') {
            depth = std::max(0, depth + (c == '(' ? 1 : -1));
            inWord = false;
            continue;
        }
        const bool blank = depth > 0 || std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words > kExplanationWords;
}

}  // namespace zudu::haici
