#pragma once

// Outside text (a search word, a key from a search reply) placed inside a quoted literal of a
// statement for the platform's database. The database's dialect reads a backslash as an escape
// and ends a literal at its quote, so both would let the text change the statement: every quote
// of either kind is doubled, every backslash doubled, and NUL characters dropped. The text then
// stays one literal whichever quote encloses it. "%" and "_" keep their meaning as wildcards of
// a LIKE pattern.

#include <string>

namespace zudu {

std::u16string EscapeSqlText(const std::u16string& text);

}  // namespace zudu
