#include "plugins/wenguo/definition_senses.h"

#include <algorithm>

namespace zudu::wenguo {

namespace {

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// "1. text", "12) text", "2: text", "n 1: text", "adj 3: text".
bool StartsNumberedItem(const std::u16string& line) {
    std::size_t at = 0;
    while (at < line.size() && at < 4 && IsAsciiLetter(line[at]))
        ++at;
    if (at > 0) {
        if (at >= line.size() || line[at] != u' ')
            return false;
        ++at;
    }
    const std::size_t digits = at;
    while (at < line.size() && at - digits < 3 && IsDigit(line[at]))
        ++at;
    if (at == digits || at >= line.size())
        return false;
    if (line[at] != u'.' && line[at] != u':' && line[at] != u')')
        return false;
    ++at;
    return at == line.size() || line[at] == u' ' || line[at] == u'\t';
}

}  // namespace

std::vector<std::u16string> DefinitionSenses(const std::vector<std::u16string>& lines) {
    if (std::ranges::none_of(lines, StartsNumberedItem))
        return lines;
    std::vector<std::u16string> senses;
    for (const auto& line : lines) {
        if (senses.empty() || StartsNumberedItem(line))
            senses.push_back(line);
        else
            senses.back() += u" " + line;
    }
    return senses;
}

}  // namespace zudu::wenguo
