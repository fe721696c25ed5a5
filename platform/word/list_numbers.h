#pragma once

// The text of an automatic list number, as a numbering level of a .docx describes it: the number
// formats of its w:numFmt values and the w:lvlText template ("%1.%2." puts level 1's and level
// 2's current numbers, each in its own level's format, into the text).
//
// Formats: decimal, decimalZero, decimalFullWidth, decimalHalfWidth, decimalEnclosedCircle (and
// its Chinese twin), ordinal, lowerLetter/upperLetter (a..z, then aa, bb, ... as Word repeats the
// letter), lowerRoman/upperRoman, chineseCounting and chineseCountingThousand (一, 十一, 一百零一),
// ideographTraditional (甲乙丙…), ideographZodiac (子丑寅…), bullet and none. A format not in this
// list is shown as decimal, and so is a number a format cannot show (letters and roman numerals
// below 1, letters past 30 repeats (above 780), roman numerals above 39999, circled numbers above
// 20, the ten stems and twelve branches past their ends, Chinese counting from 100 000 000 on),
// so that a number's text stays short.

#include <span>
#include <string>
#include <string_view>

namespace zudu::word {

// One number in the format named as in w:numFmt.
std::u16string FormatListNumber(int value, std::string_view numFmt);

// A level's format and its current number.
struct ListLevelNumber {
    std::string_view numFmt;
    int value;
};

// The text of the number of level `ownLevel` (0 for the first level): its lvlText with each
// "%1" to "%9" replaced by that level's number in that level's format. A bullet level's lvlText
// is its bullet character and is returned as it stands; a reference to a level past the end of
// `levels`, or to a level whose format is none, gives nothing. With `legal` (w:isLgl) every
// number is written in decimal.
std::u16string ListNumberText(std::u16string_view lvlText, std::span<const ListLevelNumber> levels,
                              std::size_t ownLevel, bool legal = false);

}  // namespace zudu::word
