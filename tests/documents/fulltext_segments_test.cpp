// The routines that put a segment together, on a real document: the marks' formatting, the
// configured colours and the compatibility mode.

#include "documents/fulltext/word_segments.h"
#include "tests/documents/fulltext_test_support.h"
#include "tests/support/beyond_code_page_936.h"

namespace zudu::testing {
namespace {

class FullTextSegmentsTest : public FullTextTest {
  protected:
    // Opens "Source text." with the whole paragraph shaded as a source and the insertion point
    // behind it.
    void OpenShadedSource() {
        OpenParagraphs({u"Source text."});
        App().ActiveDocument().Range(0, 12).Select();
        Segments().FormatSourceSegment();
    }
    SegmentWriter Segments() { return SegmentWriter(App()); }
    word::Font FontOf(long start, long end) {
        return App().ActiveDocument().Range(start, end).Font();
    }
};

struct MiddleMarkCase {
    std::u16string name;
    std::u16string typed;
};

class MiddleMarkTest : public FullTextSegmentsTest,
                       public ::testing::WithParamInterface<MiddleMarkCase> {};

TEST_P(MiddleMarkTest, TheWholeMarkIsFormattedAsAMark) {
    OpenShadedSource();
    ASSERT_EQ(Sel().Start(), 12);

    Segments().TypeMiddleMark(GetParam().name);

    const long end = 12 + static_cast<long>(GetParam().typed.size());
    EXPECT_EQ(App().ActiveDocument().Range(12, end).Text(), GetParam().typed);
    word::Font mark = FontOf(12, end);
    EXPECT_EQ(mark.Shading().Texture(), word::wdTextureNone);
    EXPECT_EQ(mark.Shading().BackgroundPatternColor(), 0xFFFFFF);
    EXPECT_EQ(mark.Color(), word::kAutoColor);
    EXPECT_EQ(mark.NameAscii(), u"Times New Roman");
    EXPECT_EQ(Sel().Start(), end);
    EXPECT_EQ(Sel().End(), end);
}

INSTANTIATE_TEST_SUITE_P(Names, MiddleMarkTest,
                         ::testing::Values(MiddleMarkCase{u"谷歌翻译", u"<}谷歌翻译{>"},
                                           MiddleMarkCase{u"WorldLingo翻译", u"<}WorldLingo翻译{>"},
                                           MiddleMarkCase{u"厦门大学翻译", u"<}厦门大学翻译{>"},
                                           // Neither four characters nor one of the two long names.
                                           MiddleMarkCase{u"必应", u"<}必应{>"},
                                           MiddleMarkCase{u"Some engine", u"<}Some engine{>"}));

TEST_F(FullTextSegmentsTest, TheMarkKeepsEveryCharacterOfTheName) {
    for (const auto& [name, beyond] : TextsBeyondCodePage936()) {
        SCOPED_TRACE(name);
        OpenShadedSource();
        Segments().TypeMiddleMark(beyond);
        const std::u16string typed = u"<}" + beyond + u"{>";
        EXPECT_EQ(App().ActiveDocument().Range(12, 12 + static_cast<long>(typed.size())).Text(),
                  typed);
    }
}

TEST_F(FullTextSegmentsTest, OpenAndCloseMarksAreTypedInTheMarksFont) {
    OpenParagraphs({u"Source text."});
    App().ActiveDocument().Range(0, 0).Select();
    Segments().TypeOpenMark();
    EXPECT_EQ(Sel().Start(), 3);
    App().ActiveDocument().Range(15, 15).Select();
    Segments().TypeCloseMark();

    EXPECT_EQ(StoryText(), u"{0>Source text.<0}\r");
    EXPECT_EQ(FontOf(0, 3).NameAscii(), u"Times New Roman");
    EXPECT_EQ(FontOf(15, 18).NameAscii(), u"Times New Roman");
    EXPECT_EQ(FontOf(15, 18).Shading().Texture(), word::wdTextureNone);
}

TEST_F(FullTextSegmentsTest, CompatibilityModeClearsTheFormattingBeforeTheCloseMark) {
    for (const auto& [config, font] :
         {std::pair{std::string("[Other]\njianrong=1\n"), std::u16string()},
          std::pair{std::string("[Other]\njianrong=0\n"), std::u16string(u"Times New Roman")},
          std::pair{std::string(""), std::u16string(u"Times New Roman")}}) {
        SCOPED_TRACE(config);
        SetConfig(config);
        OpenParagraphs({u"Text."});
        App().ActiveDocument().Range(5, 5).Select();
        Segments().TypeCloseMark();
        EXPECT_EQ(FontOf(5, 8).NameAscii(), font);
        Current().Close();
    }
}

TEST_F(FullTextSegmentsTest, SourceAndTargetShadingFollowTheSettings) {
    SetConfig("[LabColor]\nLabSrc=255\nLabTar=65535\n");
    OpenParagraphs({u"Source. Target."});
    App().ActiveDocument().Range(0, 7).Select();
    Segments().FormatSourceSegment();
    EXPECT_EQ(Sel().Start(), 7);
    EXPECT_EQ(Sel().End(), 7);
    App().ActiveDocument().Range(8, 15).Select();
    Segments().FormatTargetSegment();

    for (const auto& [start, end, colour] : {std::tuple{0L, 7L, 255}, std::tuple{8L, 15L, 65535}}) {
        word::Font font = FontOf(start, end);
        EXPECT_EQ(font.Shading().Texture(), word::wdTextureSolid);
        EXPECT_EQ(font.Shading().ForegroundPatternColor(), colour);
        EXPECT_EQ(font.Shading().BackgroundPatternColor(), word::kAutoColor);
        EXPECT_EQ(font.Borders().Item(1).LineStyle(), word::wdLineStyleNone);
    }
    EXPECT_EQ(FontOf(7, 8).Shading().Texture(), word::wdTextureNone);
    EXPECT_EQ(App().Options().DefaultBorderLineWidth, 4);
}

TEST_F(FullTextSegmentsTest, ShadingAndOpenMarkFailuresAreShownAndTheCallerGoesOn) {
    OpenParagraphs({u"Source text."});
    App().ActiveDocument().Range(0, 6).Select();
    App().ActiveDocument().Protect(word::wdAllowOnlyReading);

    Segments().FormatSourceSegment();
    Segments().TypeOpenMark();
    Segments().TypeCloseMark();

    EXPECT_EQ(boxes_.Shown().size(), 3u);
    for (const auto& box : boxes_.Shown())
        EXPECT_EQ(box.caption, u"zudu");
    // The middle mark's failure reaches the caller's handler for the sentence.
    EXPECT_THROW(Segments().TypeMiddleMark(kGoogle), std::exception);
    EXPECT_EQ(StoryText(), u"Source text.\r");
}

}  // namespace
}  // namespace zudu::testing
