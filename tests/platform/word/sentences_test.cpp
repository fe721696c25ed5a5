#include "platform/word/sentences.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/utf8.h"

namespace zudu::word {
namespace {

struct SentenceCase {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> sentences;
};

void PrintTo(const SentenceCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::string> Texts(std::u16string_view text, const std::vector<SentenceSpan>& spans) {
    std::vector<std::string> texts;
    for (const SentenceSpan& span : spans) {
        texts.push_back(text::ToUtf8(text.substr(span.start, span.end - span.start)));
    }
    return texts;
}

std::vector<std::string> Texts(const std::vector<std::u16string>& sentences) {
    std::vector<std::string> texts;
    for (const std::u16string& sentence : sentences) {
        texts.push_back(text::ToUtf8(sentence));
    }
    return texts;
}

class SentenceRules : public testing::TestWithParam<SentenceCase> {};

TEST_P(SentenceRules, SplitTheTextAsWordDoes) {
    const SentenceCase& c = GetParam();
    EXPECT_EQ(Texts(c.text, Sentences(c.text)), Texts(c.sentences));
}

TEST_P(SentenceRules, EveryPositionBelongsToItsSentence) {
    const SentenceCase& c = GetParam();
    std::size_t start = 0;
    for (const std::u16string& sentence : c.sentences) {
        for (std::size_t pos = start; pos < start + sentence.size(); ++pos) {
            const SentenceSpan span = SentenceAt(c.text, pos);
            EXPECT_EQ(span.start, start) << "at " << pos;
            EXPECT_EQ(span.end, start + sentence.size()) << "at " << pos;
        }
        start += sentence.size();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SentenceRules,
    testing::Values(
        SentenceCase{"LatinEndMarks",
                     u"Hello world. How are you? Fine!",
                     {u"Hello world. ", u"How are you? ", u"Fine!"}},
        SentenceCase{"BlanksBelongToTheSentence", u"One.   Two.", {u"One.   ", u"Two."}},
        SentenceCase{"TabsAndOtherBlanks",
                     u"One.\tTwo.\u00A0Three.\u3000Four.\vFive",
                     {u"One.\t", u"Two.\u00A0", u"Three.\u3000", u"Four.\v", u"Five"}},
        SentenceCase{"LeadingBlanksStartTheSentence", u"  Hi. X", {u"  Hi. ", u"X"}},
        SentenceCase{"ParagraphMarkEndsAndBelongs", u"One\rTwo\r", {u"One\r", u"Two\r"}},
        SentenceCase{"EndMarkBeforeParagraphMark", u"One.\rTwo.", {u"One.\r", u"Two."}},
        SentenceCase{"BlanksRunningIntoParagraphMark", u"One.  \rTwo", {u"One.  \r", u"Two"}},
        SentenceCase{"EmptyParagraphs", u"\r\rA.\r", {u"\r", u"\r", u"A.\r"}},
        SentenceCase{"CellEndBelongsWhole",
                     u"Cell one. More\r\aCell two\r\a",
                     {u"Cell one. ", u"More\r\a", u"Cell two\r\a"}},
        SentenceCase{"RowEndAfterLastCell", u"A\r\a\r\aAfter\r", {u"A\r\a", u"\r\a", u"After\r"}},
        SentenceCase{
            "DecimalNumberStaysInside", u"Pi is 3.14 today. Yes", {u"Pi is 3.14 today. ", u"Yes"}},
        SentenceCase{"AbbreviationFollowedByBlankEnds",
                     u"Use e.g. this. Next",
                     {u"Use e.g. ", u"this. ", u"Next"}},
        SentenceCase{"AbbreviationFollowedByCommaStays",
                     u"Fruit, e.g., apples. Done",
                     {u"Fruit, e.g., apples. ", u"Done"}},
        SentenceCase{"AddressStaysInside",
                     u"See www.example.com now. X",
                     {u"See www.example.com now. ", u"X"}},
        SentenceCase{
            "RunOfEndMarks", u"What?! Really... Yes.", {u"What?! ", u"Really... ", u"Yes."}},
        SentenceCase{"QuestionMarkWithoutBlankStays", u"Is it?No. Yes", {u"Is it?No. ", u"Yes"}},
        SentenceCase{"ClosingQuoteStaysWithEndMark",
                     u"He said \"Go.\" Then left.",
                     {u"He said \"Go.\" ", u"Then left."}},
        SentenceCase{"ClosingBracketStaysWithEndMark",
                     u"(Aside.) Main text.",
                     {u"(Aside.) ", u"Main text."}},
        SentenceCase{"FullWidthMarksNeedNoBlank",
                     u"你好。我很好！谢谢？再见",
                     {u"你好。", u"我很好！", u"谢谢？", u"再见"}},
        SentenceCase{"FullWidthMarkWithClosingQuote",
                     u"他说：“好。”然后走了。",
                     {u"他说：“好。”", u"然后走了。"}},
        SentenceCase{"FullWidthMarkTakesFollowingBlanks", u"好。 Next", {u"好。 ", u"Next"}},
        SentenceCase{"LatinNumberInChinese", u"版本3.5很好。下一句", {u"版本3.5很好。", u"下一句"}},
        SentenceCase{"PicturePlaceholderIsText", u"A \x01 picture. B", {u"A \x01 picture. ", u"B"}},
        SentenceCase{"TextWithoutEnd", u"no end mark at all", {u"no end mark at all"}},
        SentenceCase{"EndMarkAtTextEnd", u"End.", {u"End."}},
        SentenceCase{"BilingualSegment",
                     u"{0>Hello.<}Engine{>Bonjour. <0}Next one.",
                     {u"{0>Hello.<}Engine{>Bonjour. ", u"<0}Next one."}}),
    [](const auto& info) { return std::string(info.param.name); });

// SentenceAt judges a sentence start from the few characters before it; whatever the text, that
// must agree with the sentences read from the start of the text.
TEST(SentenceAt, AgreesWithReadingFromTheStartOnAnyText) {
    constexpr std::u16string_view kAlphabet = u"ab .?!。！”)\r\a\t\u3000";
    std::mt19937 random(20261212);
    std::uniform_int_distribution<std::size_t> letter(0, kAlphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(1, 40);
    for (int round = 0; round < 5000; ++round) {
        std::u16string text(length(random), u' ');
        for (char16_t& unit : text) {
            unit = kAlphabet[letter(random)];
        }
        for (const SentenceSpan& sentence : Sentences(text)) {
            for (std::size_t pos = sentence.start; pos < sentence.end; ++pos) {
                const SentenceSpan found = SentenceAt(text, pos);
                ASSERT_EQ(found.start, sentence.start) << text::ToUtf8(text) << " at " << pos;
                ASSERT_EQ(found.end, sentence.end) << text::ToUtf8(text) << " at " << pos;
            }
        }
    }
}

TEST(SentenceAt, PositionAtOrPastTheEndBelongsToTheLastSentence) {
    const std::u16string text = u"One. Two.\r";
    for (std::size_t pos : {text.size(), text.size() + 5}) {
        const SentenceSpan span = SentenceAt(text, pos);
        EXPECT_EQ(span.start, 5u);
        EXPECT_EQ(span.end, text.size());
    }
}

TEST(SentenceAt, EmptyTextHasOneEmptySentence) {
    const SentenceSpan span = SentenceAt(u"", 0);
    EXPECT_EQ(span.start, 0u);
    EXPECT_EQ(span.end, 0u);
    EXPECT_TRUE(Sentences(u"").empty());
}

TEST(SentenceAt, InsideACellEndFindsTheCellSentence) {
    const std::u16string text = u"x\r\ay";
    const SentenceSpan span = SentenceAt(text, 2);  // on the U+0007
    EXPECT_EQ(span.start, 0u);
    EXPECT_EQ(span.end, 3u);
}

TEST(SentenceEnd, FromAnyStartRunsToTheNextEnd) {
    // The walk starts a sentence at the insertion point, which may stand inside one.
    const std::u16string text = u"One two. Three";
    EXPECT_EQ(SentenceEnd(text, 4), 9u);
    EXPECT_EQ(SentenceEnd(text, 9), text.size());
    EXPECT_EQ(SentenceEnd(text, text.size()), text.size());
}

struct OverlapCase {
    const char* name;
    std::size_t from;
    std::size_t to;
    std::vector<std::u16string> sentences;
};

class SentencesOfARange : public testing::TestWithParam<OverlapCase> {};

TEST_P(SentencesOfARange, AreTheWholeSentencesItTouches) {
    const OverlapCase& c = GetParam();
    const std::u16string text = u"A b. C d. E f.\r";
    EXPECT_EQ(Texts(text, SentencesOverlapping(text, c.from, c.to)), Texts(c.sentences));
}

INSTANTIATE_TEST_SUITE_P(Ranges, SentencesOfARange,
                         testing::Values(OverlapCase{"InsertionPoint", 6, 6, {u"C d. "}},
                                         OverlapCase{"InsideOneSentence", 6, 8, {u"C d. "}},
                                         OverlapCase{"AcrossTwo", 2, 7, {u"A b. ", u"C d. "}},
                                         OverlapCase{"EndingWhereTheNextBegins", 0, 5, {u"A b. "}},
                                         OverlapCase{
                                             "WholeStory", 0, 15, {u"A b. ", u"C d. ", u"E f.\r"}},
                                         OverlapCase{"PastTheEnd", 11, 99, {u"E f.\r"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zudu::word
