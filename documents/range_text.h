#pragma once

// Text read from a Word range for the two uses that Word's hidden-text rule tells apart. A range's
// text leaves hidden characters out unless the window shows hidden text, while its positions
// count them; so the program says which text it wants rather than leaving it to the view.

#include <string>

#include "platform/word/range.h"

namespace zudu {

// Every character of the range, the hidden word notes included: what is measured against
// positions, or compared with what Find matched.
std::u16string TextWithHidden(word::Range range);
// The range as the reader's own text, without the hidden word notes: what goes to translation.
std::u16string TextWithoutHidden(word::Range range);

}  // namespace zudu
