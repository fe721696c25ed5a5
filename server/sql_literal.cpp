#include "server/sql_literal.h"

namespace zudu {

std::u16string SqlStringLiteral(const std::u16string& text, char16_t quote) {
    std::u16string literal;
    literal.reserve(text.size() + 2);
    literal.push_back(quote);
    for (const char16_t c : text) {
        if (c == u'\0')
            continue;
        if (c == quote || c == u'\\')
            literal.push_back(c);
        literal.push_back(c);
    }
    literal.push_back(quote);
    return literal;
}

}  // namespace zudu
