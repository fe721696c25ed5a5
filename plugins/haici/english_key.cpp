#include "plugins/haici/english_key.h"

#include <algorithm>
#include <cctype>

namespace zudu::haici {

namespace {

// Lower case, without parenthesised notes, blanks collapsed.
std::string Words(std::string_view text) {
    std::string words;
    int depth = 0;
    bool pendingBlank = false;
    for (char c : text) {
        if (c == '(') {
            ++depth;
            pendingBlank = true;
        } else if (c == ')') {
            if (depth > 0)
                --depth;
            pendingBlank = true;
        } else if (depth > 0) {
            continue;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            pendingBlank = true;
        } else {
            if (pendingBlank && !words.empty())
                words += ' ';
            pendingBlank = false;
            words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return words;
}

}  // namespace

std::string EnglishKey(std::string_view text) {
    auto words = Words(text);
    if (words.starts_with("to "))
        words.erase(0, 3);
    return words;
}

bool IsVerbGloss(std::string_view text) {
    return Words(text).starts_with("to ");
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace zudu::haici
