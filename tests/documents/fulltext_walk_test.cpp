// The full-text walk over the main text of real documents, with fake engines.

#include "tests/documents/fulltext_test_support.h"

namespace zudu::testing {
namespace {

class FullTextWalkTest : public FullTextTest {};

TEST_F(FullTextWalkTest, PlainDocumentBecomesSegmentsSentenceBySentence) {
    OpenParagraphs({u"Hello world. Good day!", u"No end mark"});
    PlaceInsertionPoint(0);

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Utf8(StoryText()),
              "{0>Hello world. <}谷歌翻译{>T(Hello world.) <0}"
              "{0>Good day!<}谷歌翻译{>T(Good day!) <0}\r"
              "{0>No end mark.<}谷歌翻译{>T(No end mark) <0}\r");
    EXPECT_TRUE(FullyTranslated);
    EXPECT_TRUE(boxes_.Shown().empty());
}

}  // namespace
}  // namespace zudu::testing
