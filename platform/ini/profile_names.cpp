#include "platform/ini/profile_names.h"

#include <locale.h>
#include <wctype.h>

#include "platform/text/trim.h"

namespace zudu::ini {
namespace {

// The C.UTF-8 locale carries the full Unicode case tables; the process-wide locale may be plain
// "C", which knows the letters a to z only. Made once, never changed, shared by all threads.
locale_t CaseLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

char16_t FoldCase(char16_t unit) {
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    const locale_t locale = CaseLocale();
    if (locale == static_cast<locale_t>(0))
        return unit;
    const wint_t lower = towlower_l(static_cast<wint_t>(unit), locale);
    return lower <= 0xFFFF ? static_cast<char16_t>(lower) : unit;
}

}  // namespace

bool IsProfileBlank(char16_t unit) {
    if (unit < 0x20)
        return (unit >= u'\t' && unit <= u'\r') || unit == 0x1A;
    if (unit >= 0x7F && unit < 0xA0)
        return unit == 0x85;
    return text::IsWhiteOrControl(unit);
}

std::u16string_view TrimProfileBlanks(std::u16string_view text) {
    while (!text.empty() && IsProfileBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsProfileBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool SameName(std::u16string_view left, std::u16string_view right) {
    if (left.size() != right.size())
        return false;
    for (size_t i = 0; i < left.size(); ++i) {
        if (left[i] != right[i] && FoldCase(left[i]) != FoldCase(right[i]))
            return false;
    }
    return true;
}

std::u16string_view UpToFirstZero(std::u16string_view text) {
    return text.substr(0, text.find(u'\0'));
}

std::u16string_view UpToFirstLineBreak(std::u16string_view text) {
    return text.substr(0, text.find_first_of(u"\r\n"));
}

}  // namespace zudu::ini
