/*
 * Checks that SqlLines splits text at LF, CR or CRLF, and reads it back with every line ended by
 * CRLF, the last line included.
 */
#include "platform/data/sql_lines.h"

#include <gtest/gtest.h>

namespace zudu::data {
namespace {

// Holds the text given to SetText and the text that Text() must give back.
struct LinesCase {
    const char* name;
    std::string text;
    std::string readBack;
};

class SqlLinesRoundTrip : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SqlLinesRoundTrip, EveryBreakComesBackAsCrLf) {
    SqlLines lines;
    lines.SetText(GetParam().text);
    EXPECT_EQ(lines.Text(), GetParam().readBack);
}

// Each case's name becomes its test name. In "a\n\rb" an LF is followed by a CR, which makes two
// breaks and so an empty line. A closing break ends the last line without adding another.
INSTANTIATE_TEST_SUITE_P(Breaks, SqlLinesRoundTrip,
                         ::testing::Values(LinesCase{"Empty", "", ""},
                                           LinesCase{"OneLine", "select 1", "select 1\r\n"},
                                           LinesCase{"LoneLf", "a\nb", "a\r\nb\r\n"},
                                           LinesCase{"LoneCr", "a\rb", "a\r\nb\r\n"},
                                           LinesCase{"CrLf", "a\r\nb", "a\r\nb\r\n"},
                                           LinesCase{"LfCrIsTwoBreaks", "a\n\rb", "a\r\n\r\nb\r\n"},
                                           LinesCase{"EmptyLineKept", "a\n\nb", "a\r\n\r\nb\r\n"},
                                           LinesCase{"TrailingBreakAddsNoLine", "a\n", "a\r\n"},
                                           LinesCase{"OnlyABreak", "\n", "\r\n"},
                                           LinesCase{"ZeroByteKept", std::string("a\0b", 3),
                                                     std::string("a\0b\r\n", 5)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlLines, ClearEmptiesTheText) {
    SqlLines lines;
    lines.SetText("select 1");
    lines.Clear();
    // Clear leaves no lines, so Text() does not give a lone CRLF.
    EXPECT_TRUE(lines.Empty());
    EXPECT_EQ(lines.Text(), "");
}

}  // namespace
}  // namespace zudu::data
