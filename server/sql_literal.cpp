#include "server/sql_literal.h"

namespace zudu {

std::u16string EscapeSqlText(const std::u16string& text) {
    std::u16string escaped;
    escaped.reserve(text.size());
    for (const char16_t c : text) {
        if (c == u'\0')
            continue;
        if (c == u'\'' || c == u'"' || c == u'\\')
            escaped.push_back(c);
        escaped.push_back(c);
    }
    return escaped;
}

}  // namespace zudu
