/*
 * Covers the integer text helpers: ParseIntegerValue turns profile text into an int32_t or
 * nothing, and FormatIntegerValue writes one as decimal. The parser takes leading spaces, an
 * optional sign, and decimal digits or hexadecimal after any accepted prefix. It rejects overflow
 * and any character after the digits. A round-trip test ties the two together.
 */
#include "platform/ini/profile_integer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zudu::ini {
namespace {

struct IntegerCase {
    std::u16string value;
    std::optional<int32_t> expected;
};

// Each IntegerCase pairs a text with its result, where nullopt means the text is no number.
class ParseIntegerValueTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerValueTest, ReadsWhatTheClassLibraryReads) {
    EXPECT_EQ(ParseIntegerValue(GetParam().value), GetParam().expected);
}

// Decimal is range-checked, so 2147483648 fails. Hexadecimal takes its 32 bits as they are, so
// 0xFFFFFFFF is -1, while 0x100000000 needs 33 bits and fails. Only the space is skipped as a
// leading blank, not the tab, and the full-width digit one counts as no digit.
INSTANTIATE_TEST_SUITE_P(
    Values, ParseIntegerValueTest,
    ::testing::Values(IntegerCase{u"0", 0}, IntegerCase{u"42", 42},
                      IntegerCase{u"-16777216", -16777216}, IntegerCase{u"+7", 7},
                      IntegerCase{u"007", 7}, IntegerCase{u"2147483647", 2147483647},
                      IntegerCase{u"-2147483648", INT32_MIN},
                      IntegerCase{u"2147483648", std::nullopt},
                      IntegerCase{u"-2147483649", std::nullopt},
                      IntegerCase{u"99999999999999999999", std::nullopt},
                      // Hexadecimal, with every prefix the class library knows; all 32 bits count.
                      IntegerCase{u"0x1F", 31}, IntegerCase{u"0X1f", 31}, IntegerCase{u"$1F", 31},
                      IntegerCase{u"x1F", 31}, IntegerCase{u"0xFF000000", -16777216},
                      IntegerCase{u"0xFFFFFFFF", -1}, IntegerCase{u"0x00FF00", 65280},
                      IntegerCase{u"0x000000001", 1}, IntegerCase{u"-0x10", -16},
                      IntegerCase{u"0x100000000", std::nullopt}, IntegerCase{u"0x", std::nullopt},
                      IntegerCase{u"$", std::nullopt}, IntegerCase{u"0x1G", std::nullopt},
                      // Leading spaces are skipped; anything after the digits spoils the number.
                      IntegerCase{u"  12", 12}, IntegerCase{u"12 ", std::nullopt},
                      IntegerCase{u"\t12", std::nullopt}, IntegerCase{u"", std::nullopt},
                      IntegerCase{u"-", std::nullopt}, IntegerCase{u"False", std::nullopt},
                      IntegerCase{u"True", std::nullopt}, IntegerCase{u"abc", std::nullopt},
                      IntegerCase{u"12abc", std::nullopt}, IntegerCase{u"1 2", std::nullopt},
                      IntegerCase{u"1.5", std::nullopt}, IntegerCase{u"1e3", std::nullopt},
                      IntegerCase{u"--1", std::nullopt}, IntegerCase{u"\uFF11", std::nullopt}));

TEST(FormatIntegerValueTest, WritesDecimal) {
    EXPECT_EQ(FormatIntegerValue(0), u"0");
    EXPECT_EQ(FormatIntegerValue(16711935), u"16711935");
    EXPECT_EQ(FormatIntegerValue(static_cast<int32_t>(0xFF000000)), u"-16777216");
    EXPECT_EQ(FormatIntegerValue(INT32_MIN), u"-2147483648");
}

TEST(FormatIntegerValueTest, EveryWrittenIntegerReadsBack) {
    // The extremes INT32_MIN and INT32_MAX must survive decimal text in both directions.
    for (int32_t value : {0, 1, -1, 65280, INT32_MAX, INT32_MIN, static_cast<int32_t>(0xFF000000)})
        EXPECT_EQ(ParseIntegerValue(FormatIntegerValue(value)), value);
}

}  // namespace
}  // namespace zudu::ini
