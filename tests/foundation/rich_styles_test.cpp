/*
 * Tests two highlighting helpers. GetHighlightStyleNo derives a text style from a base style, with
 * choices for red colour, link and underline, and returns the number of an equal style already in
 * the set or appends a new one. AddHighlightedText splits a text into plain and red items at every
 * case-insensitive hit of a literal search text and adds them to an edit pane. The tests check
 * that a style is appended at most once and only when an item needs it. They also check that
 * regular-expression characters match only themselves, that only a to z fold case, and that
 * surrogate pairs and characters outside code page 936 come through whole.
 */
#include "foundation/rich_styles.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/rich/main_window_styles.h"
#include "platform/text/utf8.h"
#include "tests/support/beyond_code_page_936.h"

namespace zudu {
namespace {

using rich::TextStyle;

class HighlightStyleTest : public ::testing::Test {
  protected:
    // Each test gets a fresh main-window set, so styles appended by one test never shift the
    // numbers another test expects; the set starts with 11 styles.
    rich::TRVStyle rvs = rich::MakeMainWindowStyles();
};

// The first call appends exactly one style. The second call finds that style by comparison and
// appends nothing.
TEST_F(HighlightStyleTest, SameArgumentsGiveTheSameNumberAndGrowTheSetAtMostOnce) {
    const int before = rvs.TextStyles.Count();
    const int first = GetHighlightStyleNo(0, rvs, true, true, true);
    EXPECT_EQ(rvs.TextStyles.Count(), before + 1);
    EXPECT_EQ(GetHighlightStyleNo(0, rvs, true, true, true), first);
    EXPECT_EQ(rvs.TextStyles.Count(), before + 1);
}

TEST_F(HighlightStyleTest, EveryCombinationDerivesFromStyleZero) {
    std::set<int> numbers;
    // The three low bits of flags enumerate every choice once; for example, flags 5 means red and
    // underline without a link.
    for (int flags = 0; flags < 8; ++flags) {
        const bool red = flags & 1, jump = flags & 2, underline = flags & 4;
        SCOPED_TRACE(::testing::Message()
                     << "red " << red << " jump " << jump << " underline " << underline);
        const int styleNo = GetHighlightStyleNo(0, rvs, red, jump, underline);
        const TextStyle& style = rvs.TextStyles[styleNo];
        EXPECT_EQ(style.FontName, u"Arial");
        EXPECT_EQ(style.Charset, rich::GB2312_CHARSET);
        EXPECT_EQ(style.Size, 9);
        // Bold comes from base style 0, and underline is OR-ed onto it rather than replacing it.
        EXPECT_EQ(style.Style, rich::fsBold | (underline ? rich::fsUnderline : 0));
        EXPECT_EQ(style.Color, red ? rich::clRed : rich::clGradientActiveCaption);
        EXPECT_EQ(style.Jump, jump);
        EXPECT_TRUE(style.Unicode);
        // Asking again must return the stored style rather than appending a duplicate.
        EXPECT_EQ(GetHighlightStyleNo(0, rvs, red, jump, underline), styleNo);
        numbers.insert(styleNo);
    }
    // Each of the eight combinations needs its own number. Some combinations already exist in the
    // set, so at most eight styles are appended to the starting 11.
    EXPECT_EQ(numbers.size(), 8u);
    EXPECT_LE(rvs.TextStyles.Count(), 11 + 8);
}

TEST_F(HighlightStyleTest, PlainStyleIsTheSetsOwnFontStyleSix) {
    // Style 6 is already bold Arial 9 in the system colour 27, so nothing is appended for it.
    EXPECT_EQ(GetHighlightStyleNo(0, rvs, false, false, false), 6);
    EXPECT_EQ(rvs.TextStyles.Count(), 11);
}

TEST_F(HighlightStyleTest, AppendedStylesAreNotStandardAndKeepTheBaseName) {
    const int styleNo = GetHighlightStyleNo(0, rvs, true, false, false);
    EXPECT_EQ(styleNo, 11);  // style 7 is red Arial 9 too, but not bold
    EXPECT_FALSE(rvs.TextStyles[styleNo].Standard);
    EXPECT_EQ(rvs.TextStyles[styleNo].StyleName, u"Normal text");
    EXPECT_TRUE(rvs.TextStyles[0].Standard);
}

TEST_F(HighlightStyleTest, UnderlineKeepsTheBaseFlagsAndJumpKeepsTheBaseLink) {
    // Base style 3 must keep its italic bit beside bold when underline is added. Without red, the
    // colour is the default caption colour, not the base's own colour.
    const int fromNumbers = GetHighlightStyleNo(3, rvs, false, false, true);
    EXPECT_EQ(rvs.TextStyles[fromNumbers].Style, rich::fsBold | rich::fsItalic | rich::fsUnderline);
    EXPECT_EQ(rvs.TextStyles[fromNumbers].Color, rich::clGradientActiveCaption);

    // Passing jump as false does not clear the link flag of base style 5; the derived style keeps
    // it.
    const int fromLink = GetHighlightStyleNo(5, rvs, false, false, false);
    EXPECT_TRUE(rvs.TextStyles[fromLink].Jump);
    EXPECT_EQ(rvs.TextStyles[fromLink].Size, 9);
}

TEST_F(HighlightStyleTest, TheBaseStyleWinsOverAnEarlierEqualStyle) {
    // The test builds its own three-style set, where styles 0 and 2 are equal and style 1 is left
    // default, to see which equal style is returned.
    rich::TRVStyle set;
    TextStyle equal;
    equal.Size = 9;
    equal.Color = rich::clRed;
    set.TextStyles.Add().Assign(equal);  // 0
    set.TextStyles.Add();                // 1
    set.TextStyles.Add().Assign(equal);  // 2
    // Red base style 2 already satisfies the request, and it is returned rather than the earlier
    // equal style 0.
    EXPECT_EQ(GetHighlightStyleNo(2, set, true, false, false), 2);
    // The red variant of style 1 equals styles 0 and 2, and the first equal style in the set, 0,
    // is returned.
    EXPECT_EQ(GetHighlightStyleNo(1, set, true, false, false), 0);
    // Neither lookup appends anything, because an equal style already existed each time.
    EXPECT_EQ(set.TextStyles.Count(), 3);
}

TEST_F(HighlightStyleTest, UnknownBaseStyleIsRefused) {
    // A base number past the end of the set throws instead of reading outside it.
    EXPECT_THROW(GetHighlightStyleNo(42, rvs, false, false, false), std::out_of_range);
}

// The items AddHighlightedText adds, as (text, red) pairs.
struct Piece {
    std::u16string text;
    bool red;
    bool operator==(const Piece&) const = default;
};

// Lets gtest print pieces readably in failure messages, converting the UTF-16 text to UTF-8.
void PrintTo(const Piece& piece, std::ostream* out) {
    *out << (piece.red ? "red " : "plain ") << '"' << text::ToUtf8(piece.text) << '"';
}

class AddHighlightedTextTest : public ::testing::Test {
  protected:
    // Records the item count first, so only the items added by this call are read back; every
    // added item must use the plain or the red style derived from style 0.
    std::vector<Piece> Highlight(const std::u16string& search, const std::u16string& text) {
        const int first = pane.ItemCount();
        AddHighlightedText(search, text, pane, rvs);
        const int plain = GetHighlightStyleNo(0, rvs, false, false, false);
        const int red = GetHighlightStyleNo(0, rvs, true, false, false);
        std::vector<Piece> pieces;
        for (int i = first; i < pane.ItemCount(); ++i) {
            const int style = pane.GetItemStyle(i);
            EXPECT_TRUE(style == plain || style == red) << "style " << style;
            pieces.push_back({pane.GetItemText(i), style == red});
        }
        return pieces;
    }

    rich::TRVStyle rvs = rich::MakeMainWindowStyles();
    // Declared after rvs so the style set exists before the pane is built on it.
    rich::TRichViewEdit pane{rvs};
};

TEST_F(AddHighlightedTextTest, SplitsTheTextAtEveryHit) {
    struct Case {
        std::u16string search, text;
        std::vector<Piece> pieces;
    };
    // Hits never overlap: "aaa" searched for "aa" gives one hit and a plain "a". An empty text
    // still adds one empty plain item.
    const Case cases[] = {
        {u"ab", u"xAbyab", {{u"x", false}, {u"Ab", true}, {u"y", false}, {u"ab", true}}},
        {u"ab", u"abx", {{u"ab", true}, {u"x", false}}},
        {u"ab", u"xyz", {{u"xyz", false}}},
        {u"ab", u"", {{u"", false}}},
        {u"a+b", u"a+b end", {{u"a+b", true}, {u" end", false}}},
        {u"AB", u"ab Ab", {{u"ab", true}, {u" ", false}, {u"Ab", true}}},
        {u"ab", u"abab", {{u"ab", true}, {u"ab", true}}},
        {u"aa", u"aaa", {{u"aa", true}, {u"a", false}}},
        {u"(a)", u"x(a)y a", {{u"x", false}, {u"(a)", true}, {u"y a", false}}},
        {u"\\", u"a\\b", {{u"a", false}, {u"\\", true}, {u"b", false}}},
        {u"a.c", u"abc a.c", {{u"abc ", false}, {u"a.c", true}}},
        {u"^x$", u"^x$ x", {{u"^x$", true}, {u" x", false}}},
        {u"合同",
         u"1. 合同---合同译文",
         {{u"1. ", false}, {u"合同", true}, {u"---", false}, {u"合同", true}, {u"译文", false}}},
        {u"é", u"É", {{u"É", false}}},     // only a to z change case
        {u"ａ", u"Ａ", {{u"Ａ", false}}},  // full-width letters keep their case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.search + u" in " + c.text));
        // Clearing before each case keeps every case's items in a fresh paragraph.
        pane.Clear();
        EXPECT_EQ(Highlight(c.search, c.text), c.pieces);
    }
}

// The items must continue the paragraph that AddNL opened: none starts a new line, and the pane is
// left unformatted.
TEST_F(AddHighlightedTextTest, ContinuesTheCurrentParagraph) {
    pane.AddNL(u"before", 1, 0);
    AddHighlightedText(u"b", u"abc", pane, rvs);
    // The expected count of 4 is "before" plus the items "a", red "b" and "c".
    ASSERT_EQ(pane.ItemCount(), 4);
    for (int i = 1; i < pane.ItemCount(); ++i)
        EXPECT_FALSE(pane.IsFromNewLine(i));
    EXPECT_EQ(pane.ParagraphCount(), 1);
    EXPECT_FALSE(pane.Formatted());
}

TEST_F(AddHighlightedTextTest, HitsAndTheTextAroundThemKeepEveryCharacter) {
    // Each support text holds characters outside code page 936. It must survive unchanged both
    // around a hit and as the search text itself.
    for (const auto& [name, beyond] : testing::TextsBeyondCodePage936()) {
        SCOPED_TRACE(name);
        pane.Clear();
        EXPECT_EQ(Highlight(u"x", beyond + u"x" + beyond),
                  (std::vector<Piece>{{beyond, false}, {u"x", true}, {beyond, false}}));
        pane.Clear();
        EXPECT_EQ(Highlight(beyond, u"ab " + beyond + u" ab"),
                  (std::vector<Piece>{{u"ab ", false}, {beyond, true}, {u" ab", false}}));
    }
}

// A question mark is no wildcard, so "ก?" must not match "กb".
TEST_F(AddHighlightedTextTest, AQuestionMarkMatchesOnlyItself) {
    EXPECT_EQ(Highlight(u"?", u"กx\U0001F600?"),
              (std::vector<Piece>{{u"กx\U0001F600", false}, {u"?", true}}));
    EXPECT_EQ(Highlight(u"ก?", u"กb ก?"), (std::vector<Piece>{{u"กb ", false}, {u"ก?", true}}));
}

// A hit next to an emoji must not split its surrogate pair between two items.
TEST_F(AddHighlightedTextTest, PairsOfSurrogatesStayWholeAroundHits) {
    EXPECT_EQ(Highlight(u"y", u"x\U0001F600y\U0001F600"),
              (std::vector<Piece>{{u"x\U0001F600", false}, {u"y", true}, {u"\U0001F600", false}}));
    EXPECT_EQ(Highlight(u"\U0001F600", u"x\U0001F600y"),
              (std::vector<Piece>{{u"x", false}, {u"\U0001F600", true}, {u"y", false}}));
    // A search text that ends on the first half of a pair takes the pair whole.
    EXPECT_EQ(Highlight(u"x\xD83D", u"x\U0001F600y"),
              (std::vector<Piece>{{u"x\U0001F600", true}, {u"y", false}}));
}

// An empty search text throws ERegExpr while the pane and the style set are still untouched.
TEST_F(AddHighlightedTextTest, EmptySearchTextIsRefusedBeforeAnythingIsAdded) {
    const int styles = rvs.TextStyles.Count();
    EXPECT_THROW(AddHighlightedText(u"", u"some text", pane, rvs), ERegExpr);
    EXPECT_EQ(pane.ItemCount(), 0);
    EXPECT_EQ(rvs.TextStyles.Count(), styles);
}

// Starts from a one-style set, so both derived styles are missing. Each is appended the first time
// an item needs it: in "xab" the plain "x" gets style 1 and the hit gets style 2.
TEST(AddHighlightedTextStyles, StylesMissingFromTheSetAreAppendedAsTheItemsNeedThem) {
    struct Case {
        std::u16string text;
        std::vector<int> itemStyles;  // style 1 is appended first, style 2 second
    };
    const Case cases[] = {
        {u"abx", {1, 2}},  // the red hit comes first
        {u"xab", {1, 2}},  // the plain text before the hit comes first
        {u"ab", {1}},      // no plain style is needed
        {u"xyz", {1}},     // no red style is needed
        {u"abxab", {1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.text));
        rich::TRVStyle set;
        TextStyle& base = set.TextStyles.Add();
        base.FontName = u"Arial";
        base.Style = rich::fsBold;
        rich::TRichViewEdit pane{set};
        AddHighlightedText(u"ab", c.text, pane, set);
        std::vector<int> itemStyles;
        for (int i = 0; i < pane.ItemCount(); ++i)
            itemStyles.push_back(pane.GetItemStyle(i));
        EXPECT_EQ(itemStyles, c.itemStyles);
        // The set grows by exactly the number of distinct styles the items use, so no unused style
        // is appended.
        EXPECT_EQ(set.TextStyles.Count(),
                  1 + std::set<int>(itemStyles.begin(), itemStyles.end()).size());
    }
}

TEST_F(AddHighlightedTextTest, ItemsAreNoLinks) {
    // The highlight styles are derived without a link, so no added item is a jump item.
    AddHighlightedText(u"b", u"abc", pane, rvs);
    for (int i = 0; i < pane.ItemCount(); ++i)
        EXPECT_FALSE(pane.IsJumpItem(i));
}

}  // namespace
}  // namespace zudu
