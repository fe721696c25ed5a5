/*
 * Tests TRichViewEdit over the main window's eleven styles: AddNL starts a paragraph with a given
 * paragraph style, Add continues the current one, and AddTextNL splits text at line breaks into
 * items. Items are read back by number for text, style, tag and paragraph, and GetAllText joins
 * paragraphs with CR LF. A derived fixture adds a link style and checks that jump numbers follow
 * item order and the current styles, and that ClickItem reports to OnJump.
 */
#include "platform/rich/rich_view_edit.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/rich/main_window_styles.h"

namespace zudu::rich {
namespace {

class RichViewEditTest : public ::testing::Test {
  protected:
    // Declared before the pane so it is built first; later tests change styles in it and the pane
    // sees the change, so the pane refers to this object rather than holding a copy.
    TRVStyle rvs = MakeMainWindowStyles();
    TRichViewEdit pane{rvs};
};

TEST_F(RichViewEditTest, FirstItemOfAnEmptyPaneStartsAParagraph) {
    // A paragraph number of -1 continues the current paragraph, but on an empty pane there is
    // none, so the item still starts paragraph 0.
    pane.AddNL(u"first", 4, -1);
    ASSERT_EQ(pane.ItemCount(), 1);
    EXPECT_TRUE(pane.IsFromNewLine(0));
    EXPECT_EQ(pane.Item(0).ParaNo, 0);
    EXPECT_EQ(pane.ParagraphCount(), 1);
}

TEST_F(RichViewEditTest, ItemsContinueOrStartParagraphs) {
    pane.AddNL(u"原句:  ", 9, 0);
    pane.AddNL(u"source", 6, -1);
    pane.AddNL(u"", 1, 0);  // an empty line
    pane.AddNL(u"译句:  ", 9, 0);
    pane.Add(u"link", 5, "企业语料0");
    EXPECT_EQ(pane.ItemCount(), 5);
    // Items 0–1, item 2 and items 3–4 make three paragraphs, hence two CR LF pairs in the joined
    // text.
    EXPECT_EQ(pane.ParagraphCount(), 3);
    EXPECT_EQ(pane.GetAllText(), u"原句:  source\r\n\r\n译句:  link");
    EXPECT_EQ(pane.GetItemText(1), u"source");
    EXPECT_EQ(pane.GetItemStyle(1), 6);
    EXPECT_FALSE(pane.IsFromNewLine(1));
    EXPECT_EQ(pane.GetItemTag(4), "企业语料0");
    EXPECT_EQ(pane.GetItemTag(0), "");
}

TEST_F(RichViewEditTest, ContinuedItemsTakeTheParagraphStyleOfTheirParagraph) {
    pane.AddNL(u"a", 1, 2);
    pane.Add(u"b", 1);
    // Add with no paragraph argument takes paragraph style 2 from the AddNL that began the
    // paragraph.
    EXPECT_EQ(pane.Item(1).ParaNo, 2);
}

TEST_F(RichViewEditTest, TextWithLineBreaksBecomesOneBlock) {
    struct Case {
        std::u16string text;
        std::vector<std::pair<std::u16string, bool>> items;  // text, starts a paragraph
    };
    const Case cases[] = {
        {u"one line", {{u"one line", false}}},
        {u"a\r\nb", {{u"a", false}, {u"b", true}}},
        {u"a\nb\rc", {{u"a", false}, {u"b", true}, {u"c", true}}},
        {u"a\r\n\r\nb", {{u"a", false}, {u"", true}, {u"b", true}}},
        {u"a\n", {{u"a", false}, {u"", true}}},
        {u"", {{u"", false}}},
    };
    for (const Case& c : cases) {
        pane.Clear();
        // The -1 below continues this paragraph, so the first piece of each case is never from a
        // new line.
        pane.AddNL(u"last paragraph", 1, 0);
        // Each break, whether CR LF, LF or CR alone, starts a new item; a trailing break leaves an
        // empty last item, and empty text still yields one empty item.
        pane.AddTextNL(c.text, 4, -1, -1);
        ASSERT_EQ(pane.ItemCount(), 1 + static_cast<int>(c.items.size()));
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(pane.GetItemText(1 + i), c.items[i].first);
            EXPECT_EQ(pane.IsFromNewLine(1 + i), c.items[i].second);
            EXPECT_EQ(pane.GetItemStyle(1 + i), 4);
        }
    }
}

TEST_F(RichViewEditTest, MessagesAddedTwiceStandOnOneLine) {
    pane.AddTextNL(u"too long", 4, -1, -1);
    pane.AddTextNL(u"too long", 4, -1, -1);
    // Both calls continue the current line, so the texts join with no break between them.
    EXPECT_EQ(pane.GetAllText(), u"too longtoo long");
}

TEST_F(RichViewEditTest, ClearEmptiesThePane) {
    pane.AddNL(u"x", 1, 0);
    pane.Clear();
    EXPECT_EQ(pane.ItemCount(), 0);
    EXPECT_EQ(pane.GetAllText(), u"");
    pane.Add(u"y", 1);
    // After Clear the first item starts a paragraph again, as on a fresh pane.
    EXPECT_TRUE(pane.IsFromNewLine(0));
}

// Format sets the flag and calls OnFormat once; any Add or Clear resets the flag, so two Format
// calls give a count of 2.
TEST_F(RichViewEditTest, FormatTellsTheViewAndChangesUndoIt) {
    int formats = 0;
    pane.OnFormat = [&formats] { ++formats; };
    EXPECT_FALSE(pane.Formatted());
    pane.Add(u"x", 1);
    pane.Format();
    EXPECT_TRUE(pane.Formatted());
    EXPECT_EQ(formats, 1);
    pane.Add(u"y", 1);
    EXPECT_FALSE(pane.Formatted());
    pane.Format();
    pane.Clear();
    EXPECT_FALSE(pane.Formatted());
    EXPECT_EQ(formats, 2);
}

TEST_F(RichViewEditTest, UnknownStylesAndItemsAreRefused) {
    // The main-window set has styles 0–10, so 11 and -1 are refused and no item is added.
    EXPECT_THROW(pane.AddNL(u"x", 11, 0), std::out_of_range);
    EXPECT_THROW(pane.AddNL(u"x", -1, 0), std::out_of_range);
    EXPECT_EQ(pane.ItemCount(), 0);
    EXPECT_THROW(pane.Item(0), std::out_of_range);
    pane.Add(u"x", 1);
    EXPECT_THROW(pane.GetItemText(1), std::out_of_range);
    EXPECT_THROW(pane.GetItemTag(-1), std::out_of_range);
}

TEST_F(RichViewEditTest, ReadOnlyIsAFlagOfThePane) {
    EXPECT_FALSE(pane.ReadOnly());
    pane.SetReadOnly(true);
    EXPECT_TRUE(pane.ReadOnly());
}

class RichViewJumpTest : public RichViewEditTest {
  protected:
    void SetUp() override {
        // The new style's number is the current count, 11, since styles are numbered in the order
        // they are added.
        linkStyle = rvs.TextStyles.Count();
        TextStyle& link = rvs.TextStyles.Add();
        link.Jump = true;
        pane.AddNL(u"heading", 1, 0);                      // 0
        pane.AddNL(u"a", linkStyle, 0, "K0");              // 1: jump 0
        pane.Add(u",b", linkStyle, "K1");                  // 2: jump 1
        pane.Add(u" plain", 6, "not a link");              // 3
        pane.AddNL(u"download", 5, 0, "下载原译文id:15");  // 4: style 5 is a link too, jump 2
        pane.OnJump = [this](int jumpNo, const std::string& tag) {
            clicks.emplace_back(jumpNo, tag);
        };
    }

    int linkStyle = 0;
    std::vector<std::pair<int, std::string>> clicks;
};

TEST_F(RichViewJumpTest, LinksAreNumberedInItemOrder) {
    // Only items 1, 2 and 4 have a jump style, numbered 0, 1, 2 in item order; plain items give
    // -1.
    const int expectedJumpNo[] = {-1, 0, 1, -1, 2};
    for (int itemNo = 0; itemNo < pane.ItemCount(); ++itemNo) {
        SCOPED_TRACE(itemNo);
        EXPECT_EQ(pane.GetJumpNo(itemNo), expectedJumpNo[itemNo]);
        EXPECT_EQ(pane.IsJumpItem(itemNo), expectedJumpNo[itemNo] >= 0);
        if (expectedJumpNo[itemNo] >= 0) {
            EXPECT_EQ(pane.GetJumpPointItemNo(expectedJumpNo[itemNo]), itemNo);
        }
    }
    // Jump 3 is one past the last and -1 is below the first, so neither maps to an item.
    EXPECT_EQ(pane.GetJumpPointItemNo(3), -1);
    EXPECT_EQ(pane.GetJumpPointItemNo(-1), -1);
}

TEST_F(RichViewJumpTest, ClickOnALinkReportsItsJumpNumberAndTag) {
    pane.ClickItem(2);
    pane.ClickItem(4);
    pane.ClickItem(2);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "K1"}, {2, "下载原译文id:15"}, {1, "K1"}};
    EXPECT_EQ(clicks, expected);
}

TEST_F(RichViewJumpTest, ClickOnPlainTextReportsNothing) {
    pane.ClickItem(0);
    pane.ClickItem(3);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(RichViewJumpTest, ClickWithoutHandlerIsHarmless) {
    pane.OnJump = nullptr;
    EXPECT_NO_THROW(pane.ClickItem(1));
}

TEST_F(RichViewJumpTest, WhetherAnItemIsALinkFollowsItsStyle) {
    // Making style 6 a link turns item 3 into jump 2 and pushes item 4 to 3, so jump numbers are
    // worked out from the styles at call time, not fixed when items are added.
    rvs.TextStyles[6].Jump = true;
    EXPECT_EQ(pane.GetJumpNo(3), 2);
    EXPECT_EQ(pane.GetJumpNo(4), 3);
    pane.ClickItem(3);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (std::pair<int, std::string>{2, "not a link"}));
}

}  // namespace
}  // namespace zudu::rich
