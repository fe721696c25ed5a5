#include "plugins/vesk/text_fold.h"

namespace zudu::vesk {

namespace {

char16_t FoldedUnit(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7)  // Latin-1 capitals
        return static_cast<char16_t>(c + 32);
    if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2)  // Greek capitals
        return static_cast<char16_t>(c + 32);
    if (c >= 0x0410 && c <= 0x042F)  // Cyrillic А-Я
        return static_cast<char16_t>(c + 32);
    if (c >= 0x0400 && c <= 0x040F)  // Cyrillic Ѐ-Џ
        return static_cast<char16_t>(c + 80);
    if (c >= 0x0100 && c <= 0x017F && c % 2 == 0 && c != 0x0130 && c != 0x0138)
        return static_cast<char16_t>(c + 1);  // Latin Extended-A pairs (near enough for matching)
    return c;
}

// Control characters are no text of a segment (XML cannot even hold most of them); a query that
// holds one, a NUL included, reads it as a break between words.
bool IsBlank(char16_t c) {
    return c == u' ' || c < 0x20 || c == 0x7F || c == 0x00A0 || c == 0x3000;
}

}  // namespace

std::u16string Folded(std::u16string_view text) {
    std::u16string folded;
    folded.reserve(text.size());
    bool blank = false;
    for (char16_t c : text) {
        if (IsBlank(c)) {
            blank = true;
            continue;
        }
        if (blank && !folded.empty())
            folded += u' ';
        blank = false;
        folded += FoldedUnit(c);
    }
    return folded;
}

bool IsIdeographic(char16_t unit) {
    return (unit >= 0x2E80 && unit <= 0x9FFF) || (unit >= 0xF900 && unit <= 0xFAFF) ||
           (unit >= 0xFF00 && unit <= 0xFFEF) || (unit >= 0xD800 && unit <= 0xDFFF);
}

}  // namespace zudu::vesk
