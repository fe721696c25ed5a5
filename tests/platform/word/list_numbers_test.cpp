#include "platform/word/list_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/utf8.h"

namespace zudu::word {
namespace {

struct NumberCase {
    const char* numFmt;
    int value;
    std::u16string expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.numFmt << " " << c.value;
}

class ListNumberFormats : public testing::TestWithParam<NumberCase> {};

TEST_P(ListNumberFormats, WriteTheNumberAsWordDoes) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(text::ToUtf8(FormatListNumber(c.value, c.numFmt)), text::ToUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, ListNumberFormats,
    testing::Values(NumberCase{"decimal", 1, u"1"}, NumberCase{"decimal", 0, u"0"},
                    NumberCase{"decimal", 1234, u"1234"}, NumberCase{"decimalZero", 7, u"07"},
                    NumberCase{"decimalZero", 0, u"00"}, NumberCase{"decimalZero", 12, u"12"},
                    NumberCase{"decimalFullWidth", 305, u"３０５"},
                    NumberCase{"decimalHalfWidth", 42, u"42"},
                    NumberCase{"decimalEnclosedCircle", 1, u"①"},
                    NumberCase{"decimalEnclosedCircleChinese", 20, u"⑳"},
                    NumberCase{"decimalEnclosedCircle", 21, u"21"},
                    NumberCase{"unknownFormat", 5, u"5"}));

INSTANTIATE_TEST_SUITE_P(
    Ordinal, ListNumberFormats,
    testing::Values(NumberCase{"ordinal", 1, u"1st"}, NumberCase{"ordinal", 2, u"2nd"},
                    NumberCase{"ordinal", 3, u"3rd"}, NumberCase{"ordinal", 4, u"4th"},
                    NumberCase{"ordinal", 11, u"11th"}, NumberCase{"ordinal", 12, u"12th"},
                    NumberCase{"ordinal", 13, u"13th"}, NumberCase{"ordinal", 21, u"21st"},
                    NumberCase{"ordinal", 102, u"102nd"}, NumberCase{"ordinal", 111, u"111th"}));

INSTANTIATE_TEST_SUITE_P(
    Letters, ListNumberFormats,
    testing::Values(NumberCase{"lowerLetter", 1, u"a"}, NumberCase{"lowerLetter", 26, u"z"},
                    NumberCase{"lowerLetter", 27, u"aa"}, NumberCase{"lowerLetter", 28, u"bb"},
                    NumberCase{"lowerLetter", 53, u"aaa"},
                    NumberCase{"lowerLetter", 780, std::u16string(30, u'z')},
                    NumberCase{"lowerLetter", 781, u"781"},
                    NumberCase{"lowerLetter", 2147483647, u"2147483647"},
                    NumberCase{"lowerRoman", 2147483647, u"2147483647"},
                    NumberCase{"upperLetter", 3, u"C"}, NumberCase{"upperLetter", 52, u"ZZ"},
                    NumberCase{"upperLetter", 0, u"0"}));

INSTANTIATE_TEST_SUITE_P(
    Roman, ListNumberFormats,
    testing::Values(NumberCase{"lowerRoman", 1, u"i"}, NumberCase{"lowerRoman", 4, u"iv"},
                    NumberCase{"lowerRoman", 9, u"ix"}, NumberCase{"lowerRoman", 14, u"xiv"},
                    NumberCase{"upperRoman", 40, u"XL"}, NumberCase{"upperRoman", 90, u"XC"},
                    NumberCase{"upperRoman", 400, u"CD"},
                    NumberCase{"upperRoman", 1994, u"MCMXCIV"},
                    NumberCase{"upperRoman", 3999, u"MMMCMXCIX"},
                    NumberCase{"upperRoman", 4000, u"MMMM"}, NumberCase{"lowerRoman", 0, u"0"}));

INSTANTIATE_TEST_SUITE_P(
    Chinese, ListNumberFormats,
    testing::Values(
        NumberCase{"chineseCounting", 1, u"一"}, NumberCase{"chineseCounting", 9, u"九"},
        NumberCase{"chineseCounting", 10, u"十"}, NumberCase{"chineseCounting", 11, u"十一"},
        NumberCase{"chineseCounting", 20, u"二十"}, NumberCase{"chineseCounting", 21, u"二十一"},
        NumberCase{"chineseCounting", 100, u"一百"},
        NumberCase{"chineseCounting", 101, u"一百零一"},
        NumberCase{"chineseCounting", 110, u"一百一十"},
        NumberCase{"chineseCountingThousand", 1001, u"一千零一"},
        NumberCase{"chineseCountingThousand", 1010, u"一千零一十"},
        NumberCase{"chineseCountingThousand", 2300, u"二千三百"},
        NumberCase{"chineseCounting", 10000, u"一万"},
        NumberCase{"chineseCounting", 10010, u"一万零一十"},
        NumberCase{"chineseCounting", 110000, u"十一万"}, NumberCase{"chineseCounting", 0, u"〇"},
        NumberCase{"ideographTraditional", 1, u"甲"}, NumberCase{"ideographTraditional", 10, u"癸"},
        NumberCase{"ideographTraditional", 11, u"11"}, NumberCase{"ideographZodiac", 12, u"亥"}));

INSTANTIATE_TEST_SUITE_P(NoNumber, ListNumberFormats,
                         testing::Values(NumberCase{"none", 3, u""}, NumberCase{"bullet", 3, u""}));

TEST(ListNumberText, FillsTheTemplateWithEachLevelsFormat) {
    const std::vector<ListLevelNumber> levels = {
        {"decimal", 2}, {"lowerLetter", 3}, {"lowerRoman", 4}};
    EXPECT_EQ(ListNumberText(u"%1.", levels, 0), u"2.");
    EXPECT_EQ(ListNumberText(u"%1.%2.", levels, 1), u"2.c.");
    EXPECT_EQ(ListNumberText(u"(%3)", levels, 2), u"(iv)");
    EXPECT_EQ(ListNumberText(u"第%1章", levels, 0), u"第2章");
}

TEST(ListNumberText, LegalNumberingWritesEveryLevelInDecimal) {
    const std::vector<ListLevelNumber> levels = {{"upperRoman", 2}, {"lowerLetter", 3}};
    EXPECT_EQ(ListNumberText(u"%1.%2", levels, 1, true), u"2.3");
    EXPECT_EQ(ListNumberText(u"%1.%2", levels, 1, false), u"II.c");
}

TEST(ListNumberText, BulletLevelGivesItsCharacter) {
    const std::vector<ListLevelNumber> levels = {{"bullet", 1}};
    EXPECT_EQ(ListNumberText(u"\uF0B7", levels, 0), u"\uF0B7");
    EXPECT_EQ(ListNumberText(u"%1", levels, 0), u"%1");  // a bullet template is never read
}

TEST(ListNumberText, MissingOrNoneLevelsGiveNothing) {
    const std::vector<ListLevelNumber> levels = {{"none", 1}, {"decimal", 5}};
    EXPECT_EQ(ListNumberText(u"[%1]%2.%7", levels, 1), u"[]5.");
}

TEST(ListNumberText, PercentWithoutLevelStays) {
    const std::vector<ListLevelNumber> levels = {{"decimal", 5}};
    EXPECT_EQ(ListNumberText(u"%1%%0%", levels, 0), u"5%%0%");
}

}  // namespace
}  // namespace zudu::word
