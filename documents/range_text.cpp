#include "documents/range_text.h"

namespace zudu {
namespace {

std::u16string TextOf(word::Range range, bool includeHidden) {
    range.TextRetrievalMode().SetIncludeHiddenText(includeHidden);
    return range.Text();
}

}  // namespace

std::u16string TextWithHidden(word::Range range) {
    return TextOf(range, true);
}

std::u16string TextWithoutHidden(word::Range range) {
    return TextOf(range, false);
}

}  // namespace zudu
