#pragma once

// Outside text (a search word, a key from a search reply) as a quoted literal of a statement for
// the platform's database. The database's dialect ends a literal at its own quote and reads a
// backslash as an escape, so both would let the text change the statement: the enclosing quote
// is doubled, every backslash doubled, and NUL characters dropped. The other kind of quote means
// nothing inside the literal and stays as it is ("O'Brien" inside double quotes is that name, not
// "O''Brien"). "%" and "_" keep their meaning as wildcards of a LIKE pattern.

#include <string>

namespace zudu {

// The text between two `quote` characters (u'\'' or u'"'), ready to be placed in a statement.
std::u16string SqlStringLiteral(const std::u16string& text, char16_t quote);

}  // namespace zudu
