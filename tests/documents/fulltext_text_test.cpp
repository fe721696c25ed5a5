// The text rules of the full-text walk: what is sent for translation, the segment marks and the
// two full-stop tests.

#include "documents/fulltext/fulltext_text.h"

#include <gtest/gtest.h>

#include "platform/text/utf8.h"

namespace zudu {
namespace {

struct SourceCase {
    std::u16string sentence;
    std::u16string sent;
};

class WalkSourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(WalkSourceTest, PreparesTheTrimmedSentence) {
    EXPECT_EQ(PrepareWalkSource(TrimSentence(GetParam().sentence)), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, WalkSourceTest,
    ::testing::Values(SourceCase{u"Plain one. ", u"Plain one."},
                      SourceCase{u"\x01Picture first.\r", u"Picture first."},
                      SourceCase{u"Look \x01 here.", u"Look   here."},
                      SourceCase{u"{0>Old one. <}谷歌翻译{>旧 <0}", u"Old one. "},
                      SourceCase{u"{0>Only open.", u"Only open."}, SourceCase{u"a{0>b{0>c", u"abc"},
                      SourceCase{u"Tail first<} then {0>open", u""}, SourceCase{u" \t\r\a", u""}));

TEST(SegmentMarksTest, AnyOfTheFourMarksCounts) {
    for (const std::u16string text : {u"{0>", u"a<}b", u"{>", u"x<0}"})
        EXPECT_TRUE(HoldsSegmentMarks(text)) << text::ToUtf8(text);
    for (const std::u16string text : {u"", u"{0 >", u"< }", u"{ >", u"<0 }", u"plain"})
        EXPECT_FALSE(HoldsSegmentMarks(text)) << text::ToUtf8(text);
}

struct FullStopCase {
    std::u16string source;
    bool endsLikeSentence;  // the main text's test, at the end only
    bool holdsSentenceEnd;  // the text boxes' test, anywhere
};

class FullStopTest : public ::testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopTest, MainTextTestsTheEndAndBoxesTestAnywhere) {
    EXPECT_EQ(EndsLikeSentence(GetParam().source), GetParam().endsLikeSentence);
    EXPECT_EQ(HoldsSentenceEnd(GetParam().source), GetParam().holdsSentenceEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FullStopTest,
    ::testing::Values(FullStopCase{u"Done.", true, true}, FullStopCase{u"Wow!", true, true},
                      FullStopCase{u"好的。", true, true}, FullStopCase{u"好！", true, true},
                      FullStopCase{u"Is it?", false, false}, FullStopCase{u"是吗？", false, false},
                      FullStopCase{u"Rate 3.5 percent", false, true},
                      FullStopCase{u"Hi! there", false, true}, FullStopCase{u"", false, false}));

}  // namespace
}  // namespace zudu
