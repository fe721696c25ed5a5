#include "platform/word/list_numbers.h"

#include <array>
#include <utility>

namespace zudu::word {

namespace {

std::u16string Ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string Decimal(int value) {
    return Ascii(std::to_string(value));
}

std::u16string DecimalZero(int value) {
    return value >= 0 && value < 10 ? u"0" + Decimal(value) : Decimal(value);
}

std::u16string DecimalFullWidth(int value) {
    std::u16string digits = Decimal(value);
    for (char16_t& digit : digits) {
        if (digit >= u'0' && digit <= u'9') {
            digit = static_cast<char16_t>(u'\uFF10' + (digit - u'0'));
        }
    }
    return digits;
}

std::u16string EnclosedCircle(int value) {
    if (value < 1 || value > 20) {
        return Decimal(value);
    }
    return std::u16string(1, static_cast<char16_t>(u'\u2460' + value - 1));
}

std::u16string Ordinal(int value) {
    const int lastTwo = value % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (value % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return Decimal(value) + Ascii(suffix);
}

// Word repeats the letter rather than counting on in base 26: 27 is "aa", 28 "bb", 53 "aaa".
// Past kMostLetters repeats the number is written in decimal, so that its text stays short.
constexpr int kMostLetters = 30;

std::u16string Letters(int value, char16_t firstLetter) {
    if (value < 1 || (value - 1) / 26 >= kMostLetters) {
        return Decimal(value);
    }
    const std::size_t repeat = static_cast<std::size_t>(value - 1) / 26 + 1;
    return std::u16string(repeat, static_cast<char16_t>(firstLetter + (value - 1) % 26));
}

// Thousands are written as repeated "m"; past kLargestRoman the number is written in decimal.
constexpr int kLargestRoman = 39999;

std::u16string Roman(int value, bool upper) {
    if (value < 1 || value > kLargestRoman) {
        return Decimal(value);
    }
    constexpr std::array<std::pair<int, std::string_view>, 13> kParts = {{{1000, "m"},
                                                                          {900, "cm"},
                                                                          {500, "d"},
                                                                          {400, "cd"},
                                                                          {100, "c"},
                                                                          {90, "xc"},
                                                                          {50, "l"},
                                                                          {40, "xl"},
                                                                          {10, "x"},
                                                                          {9, "ix"},
                                                                          {5, "v"},
                                                                          {4, "iv"},
                                                                          {1, "i"}}};
    std::u16string roman;
    for (const auto& [amount, letters] : kParts) {
        for (; value >= amount; value -= amount) {
            for (char letter : letters) {
                roman += static_cast<char16_t>(upper ? letter - 'a' + 'A' : letter);
            }
        }
    }
    return roman;
}

constexpr std::u16string_view kChineseDigits = u"零一二三四五六七八九";

// 1 to 9999 with the place words 十, 百 and 千; a run of zeros inside becomes one 零, and a
// leading 一十 is said 十.
std::u16string ChineseBelowTenThousand(int value) {
    constexpr std::array<std::u16string_view, 4> kPlaces = {u"", u"十", u"百", u"千"};
    std::u16string text;
    bool pendingZero = false;
    for (int place = 3; place >= 0; --place) {
        int divisor = 1;
        for (int i = 0; i < place; ++i) {
            divisor *= 10;
        }
        const int digit = value / divisor % 10;
        if (digit == 0) {
            pendingZero = !text.empty();
            continue;
        }
        if (pendingZero) {
            text += kChineseDigits[0];
            pendingZero = false;
        }
        if (!(digit == 1 && place == 1 && text.empty())) {
            text += kChineseDigits[static_cast<std::size_t>(digit)];
        }
        text += kPlaces[static_cast<std::size_t>(place)];
    }
    return text;
}

std::u16string ChineseCounting(int value) {
    if (value == 0) {
        return u"〇";
    }
    if (value < 0 || value >= 100000000) {
        return Decimal(value);
    }
    const int tenThousands = value / 10000;
    const int rest = value % 10000;
    if (tenThousands == 0) {
        return ChineseBelowTenThousand(rest);
    }
    std::u16string text = ChineseBelowTenThousand(tenThousands) + u"万";
    if (rest > 0) {
        if (rest < 1000) {
            text += kChineseDigits[0];
        }
        // Inside a larger number ten is 一十, not 十.
        text += rest >= 10 && rest < 20 ? u"一" + ChineseBelowTenThousand(rest)
                                        : ChineseBelowTenThousand(rest);
    }
    return text;
}

std::u16string FromSeries(int value, std::u16string_view series) {
    if (value < 1 || static_cast<std::size_t>(value) > series.size()) {
        return Decimal(value);
    }
    return std::u16string(1, series[static_cast<std::size_t>(value - 1)]);
}

}  // namespace

std::u16string FormatListNumber(int value, std::string_view numFmt) {
    if (numFmt == "decimalZero") {
        return DecimalZero(value);
    }
    if (numFmt == "decimalFullWidth" || numFmt == "decimalFullWidth2") {
        return DecimalFullWidth(value);
    }
    if (numFmt == "decimalEnclosedCircle" || numFmt == "decimalEnclosedCircleChinese") {
        return EnclosedCircle(value);
    }
    if (numFmt == "ordinal") {
        return Ordinal(value);
    }
    if (numFmt == "lowerLetter" || numFmt == "upperLetter") {
        return Letters(value, numFmt == "lowerLetter" ? u'a' : u'A');
    }
    if (numFmt == "lowerRoman" || numFmt == "upperRoman") {
        return Roman(value, numFmt == "upperRoman");
    }
    if (numFmt == "chineseCounting" || numFmt == "chineseCountingThousand") {
        return ChineseCounting(value);
    }
    if (numFmt == "ideographTraditional") {
        return FromSeries(value, u"甲乙丙丁戊己庚辛壬癸");
    }
    if (numFmt == "ideographZodiac") {
        return FromSeries(value, u"子丑寅卯辰巳午未申酉戌亥");
    }
    if (numFmt == "none" || numFmt == "bullet") {
        return u"";
    }
    return Decimal(value);
}

std::u16string ListNumberText(std::u16string_view lvlText, std::span<const ListLevelNumber> levels,
                              std::size_t ownLevel, bool legal) {
    if (ownLevel < levels.size() && levels[ownLevel].numFmt == "bullet") {
        return std::u16string(lvlText);
    }
    std::u16string text;
    for (std::size_t at = 0; at < lvlText.size(); ++at) {
        const char16_t unit = lvlText[at];
        const bool reference = unit == u'%' && at + 1 < lvlText.size() && lvlText[at + 1] >= u'1' &&
                               lvlText[at + 1] <= u'9';
        if (!reference) {
            text += unit;
            continue;
        }
        const auto level = static_cast<std::size_t>(lvlText[++at] - u'1');
        if (level < levels.size() && levels[level].numFmt != "none") {
            const ListLevelNumber& number = levels[level];
            text += legal ? Decimal(number.value) : FormatListNumber(number.value, number.numFmt);
        }
    }
    return text;
}

}  // namespace zudu::word
