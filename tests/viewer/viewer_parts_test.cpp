#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/command_line.h"
#include "viewer/selected_text.h"
#include "viewer/window_caption.h"

namespace zudu::viewer {
namespace {

struct CommandLineCase {
    std::vector<std::string> arguments;
    std::string path;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, TheQuotedFullPathIsTheWholeCommandLine) {
    EXPECT_EQ(DocumentPathFromArguments(GetParam().arguments), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(CommandLineCase{{"\"/docs/a.pdf\""}, "/docs/a.pdf"},
                      CommandLineCase{{"/docs/a.pdf"}, "/docs/a.pdf"},
                      CommandLineCase{{"\"/my docs/two words.pdf\""}, "/my docs/two words.pdf"},
                      // Started through a shell that split the line: joined again as it was.
                      CommandLineCase{{"\"/my", "docs/two", "words.pdf\""},
                                      "/my docs/two words.pdf"},
                      CommandLineCase{{"\"/docs/say \"hi\".pdf\""}, "/docs/say \"hi\".pdf"},
                      CommandLineCase{{"\"/docs/-rf;$(touch x).pdf\""}, "/docs/-rf;$(touch x).pdf"},
                      CommandLineCase{{"  \"/docs/a.pdf\"  "}, "/docs/a.pdf"},
                      CommandLineCase{{"\"\""}, ""}, CommandLineCase{{"\""}, "\""},
                      CommandLineCase{{}, ""},
                      CommandLineCase{{"\"/docs/年报.pdf\""}, "/docs/年报.pdf"}));

TEST(DocumentWindowCaptionTest, IsTheFileNameAroundTheViewerName) {
    EXPECT_EQ(DocumentWindowCaption("/docs/a.pdf"), "a.pdf - Foxit Reader 1.3 - [a.pdf]");
    EXPECT_EQ(DocumentWindowCaption("/my docs/年报 2024.PDF"),
              "年报 2024.PDF - Foxit Reader 1.3 - [年报 2024.PDF]");
    EXPECT_EQ(DocumentWindowCaption("a.pdf"), "a.pdf - Foxit Reader 1.3 - [a.pdf]");
    EXPECT_EQ(DocumentWindowCaption(""), " - Foxit Reader 1.3 - []");
}

// Two lines of a page, "Hello wor|ld again" over "next line", in page points from the top.
std::vector<PageWord> TwoLines() {
    return {
        {u"Hello", {72, 100, 130, 124}, true}, {u"wor", {136, 100, 170, 124}, false},
        {u"ld", {170, 100, 190, 124}, true},   {u"again", {196, 100, 260, 124}, false},
        {u"next", {72, 130, 120, 154}, true},  {u"line", {126, 130, 170, 154}, false},
    };
}

struct SelectionCase {
    const char* name;
    PageRect selection;
    std::u16string text;
};

class SelectedTextTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectedTextTest, JoinsTheTouchedWordsAsTheyStandOnThePage) {
    EXPECT_EQ(SelectedText(TwoLines(), GetParam().selection), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, SelectedTextTest,
    ::testing::Values(SelectionCase{"OneWord", {75, 105, 80, 110}, u"Hello"},
                      SelectionCase{"WordSplitByThePage", {140, 105, 185, 110}, u"world"},
                      SelectionCase{"WholeLine", {0, 105, 600, 110}, u"Hello world again"},
                      SelectionCase{"BothLines", {0, 0, 600, 800}, u"Hello world again\nnext line"},
                      SelectionCase{"NothingTouched", {300, 300, 310, 310}, u""},
                      SelectionCase{"EmptyRectangle", {75, 105, 75, 105}, u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectedTextTest, SkippedWordsOnOneLineLeaveABlank) {
    std::vector<PageWord> words = TwoLines();
    words[1].box = {400, 400, 410, 410};  // "wor" elsewhere on the page
    words[2].box = {400, 400, 410, 410};
    EXPECT_EQ(SelectedText(words, {0, 105, 600, 110}), u"Hello again");
}

}  // namespace
}  // namespace zudu::viewer
