#include "plugins/haici/english_key.h"

#include <algorithm>
#include <cctype>

namespace zudu::haici {

std::string EnglishKey(std::string_view text) {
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
    if (words.rfind("to ", 0) == 0)
        words.erase(0, 3);
    return words;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace zudu::haici
