// The drawing of look-up answers into the two result panes, on the pane models.

#include "ui/main_window/result_drawing.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/rich_styles.h"
#include "foundation/shared_state.h"
#include "platform/rich/main_window_styles.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"

namespace zudu {
namespace {

// One drawn pane item as the tests compare it: its text, style number, whether it starts a new
// line, and its tag. The defaulted equality lets a whole vector of items be checked with one
// EXPECT_EQ.
struct Item {
    std::u16string Text;
    int Style;
    bool NewLine;
    std::string Tag;
    bool operator==(const Item&) const = default;
};

// Lets gtest print a mismatched item readably. The text goes out as UTF-8, and a new-line item
// shows NL where a continuation shows +.
std::ostream& operator<<(std::ostream& out, const Item& item) {
    return out << "{" << text::ToUtf8(item.Text) << "," << item.Style << ","
               << (item.NewLine ? "NL" : "+") << "," << item.Tag << "}";
}

// Both panes and the drawing share one style set. The drawing reads the query box through a lambda
// over queryBox, so a test changes what the box holds just by assigning queryBox.
class ResultDrawingTest : public ::testing::Test {
  protected:
    // The initialisers rely on declaration order: styles is built before the panes that take it,
    // and both panes before the drawing that holds them. The lambda reads queryBox on each call,
    // not once here.
    ResultDrawingTest()
        : styles(rich::MakeMainWindowStyles()),
          dictionary(styles),
          translation(styles),
          drawing(dictionary, translation, styles, [this] { return queryBox; }) {}

    // NowDicts lives outside the fixture. It is cleared before each test so that link entries left
    // by an earlier test are not counted. The query box holds the query with padding and a line
    // break, unlike snapshot.Query.
    void SetUp() override {
        NowDicts.clear();
        snapshot.Arrived = true;
        snapshot.Query = u"bank";
        queryBox = u"  bank\r\n";
    }

    // Reads every item of a pane in index order.
    std::vector<Item> Items(const rich::TRichViewEdit& pane) {
        std::vector<Item> items;
        for (int i = 0; i < pane.ItemCount(); ++i)
            items.push_back({pane.GetItemText(i), pane.GetItemStyle(i), pane.IsFromNewLine(i),
                             pane.GetItemTag(i)});
        return items;
    }

    // The link style is taken from GetHighlightStyleNo with these flags, as the drawing gets it,
    // rather than written as a fixed number.
    int Link() { return GetHighlightStyleNo(0, styles, false, true, false); }

    // Only the kind and label change here, so a test fills the snapshot's results once and can
    // notify several look-ups over them. The false is passed on to LookupDone unchanged.
    void Notify(int kind, const std::u16string& label) {
        snapshot.Kind = kind;
        snapshot.Label = label;
        drawing.LookupDone(snapshot, false);
    }

    rich::TRVStyle styles;
    rich::TRichViewEdit dictionary;
    rich::TRichViewEdit translation;
    std::u16string queryBox;
    ResultPaneDrawing drawing;
    LookupSnapshot snapshot;
};

// Only rows for the current query and the corpus label are drawn: the "older" row and the 术语 row
// add nothing. The second row has empty sentence columns and filled term columns, so it is drawn
// as a term hit.
TEST_F(ResultDrawingTest, CorpusHitsThenEnginesInTheirFixedOrder) {
    snapshot.Qiye = {
        {u"bank", u"企业语料", u"The bank", u"银行", u"95%", u"金融", u"Li", u"2021/3/4 10:00:00",
         u"", u"", u"", u"", u""},
        {u"bank", u"企业语料", u"", u"", u"", u"", u"", u"", u"bank", u"银行业", u"IT", u"Wu",
         u"2020-12-31"},
        {u"older", u"企业语料", u"x", u"y", u"", u"", u"", u"2020-1-1", u"", u"", u"", u"", u""},
        {u"bank", u"术语", u"x", u"y", u"", u"", u"", u"2020-1-1", u"", u"", u"", u"", u""},
    };
    // Several engine rows test the filtering at once. Google's second answer is not drawn, Yahoo's
    // row belongs to an older query, and Youdao's answer becomes the busy line. Baidu's row comes
    // first, yet Google is drawn first, so the order is the engines' own, not the rows'.
    snapshot.WebTran = {
        {u"bank", u"TransBaidu", u"百度银行"},        {u"bank", u"TransGoogle", u"谷歌银行"},
        {u"bank", u"TransGoogle", u"second google"},  {u"older", u"TransYahoo", u"old yahoo"},
        {u"bank", u"TransYoudao", u"翻译服务器繁忙"},
    };
    // Kind 1 draws into the translation pane only, which is why the dictionary pane must stay
    // empty.
    Notify(1, u"谷歌翻译");
    const int link = Link();
    const std::vector<Item> expected{
        {u"企业语料结果", 1, true, ""},
        {u"原句:  ", 9, true, ""},
        {u"The bank", 6, false, ""},
        {u"", 1, true, ""},
        {u"译句:  ", 9, true, ""},
        {u"银行", link, false, "企业语料0"},
        {u"", 1, true, ""},
        {u"匹配率: ", 9, true, ""},
        {u"95%", 6, false, ""},
        {u" 行业: ", 9, false, ""},
        {u"金融", 6, false, ""},
        {u" 作者: ", 9, false, ""},
        {u"Li", 6, false, ""},
        {u" 日期: ", 9, false, ""},
        {u"2021-03-04", 6, false, ""},
        {u"", 1, true, ""},
        {u"", 1, true, ""},
        {u"术语原文:  ", 9, true, ""},
        {u"bank", 6, false, ""},
        {u"", 1, true, ""},
        {u"术语译文:  ", 9, true, ""},
        {u"银行业", link, false, "企业语料1"},
        {u"", 1, true, ""},
        {u"行业: ", 9, true, ""},
        {u"IT", 6, false, ""},
        {u" 作者: ", 9, false, ""},
        {u"Wu", 6, false, ""},
        {u" 日期: ", 9, false, ""},
        {u"2020-12-31", 6, false, ""},
        {u"", 1, true, ""},
        {u"", 1, true, ""},
        {u"谷歌翻译结果", 1, true, ""},
        {u"", 1, true, ""},
        {u"谷歌银行", link, false, "TransGoogle"},
        {u"", 1, true, ""},
        {u"百度翻译结果", 1, true, ""},
        {u"", 1, true, ""},
        {u"百度银行", link, false, "TransBaidu"},
        {u"", 1, true, ""},
        {u"有道翻译结果", 1, true, ""},
        {u"服务器繁忙！请稍后再试。", 6, true, ""},
    };
    EXPECT_EQ(Items(translation), expected);
    EXPECT_TRUE(translation.Formatted());
    EXPECT_TRUE(translation.ReadOnly());
    EXPECT_TRUE(dictionary.ItemCount() == 0);

    // Each link's tag finds the text it stands for, through NowDicts.
    std::u16string text;
    FindNowDict(u"企业语料1", text);
    EXPECT_EQ(text, u"银行业");
    FindNowDict(u"TransGoogle", text);
    EXPECT_EQ(text, u"谷歌银行");
}

TEST_F(ResultDrawingTest, EngineErrorsAreNeverLinks) {
    // Only a busy service gets the busy line, with or without the error mark; any other failure
    // shows its reason in red, a missing setting as any other, since waiting would not help.
    struct Case {
        std::u16string engine;
        std::u16string answer;
        std::u16string heading;
        std::u16string shown;
        int style;
    };
    const std::u16string busy = u"服务器繁忙！请稍后再试。";
    const std::vector<Case> cases{
        {u"TransGoogle", u"翻译时发生错误: API key not valid. Please pass a valid API key.",
         u"谷歌翻译结果", u"API key not valid. Please pass a valid API key.", 7},
        {u"TransYahoo", u"翻译时发生错误: 翻译服务器的回答不完整: 连接在回答中途断开",
         u"雅虎翻译结果", u"翻译服务器的回答不完整: 连接在回答中途断开", 7},
        {u"TransBaidu", u"翻译时发生错误: Invalid Sign (54001)", u"百度翻译结果",
         u"Invalid Sign (54001)", 7},
        {u"TransYoudao", u"翻译时发生错误: 应用ID无效 (错误码 108)", u"有道翻译结果",
         u"应用ID无效 (错误码 108)", 7},
        {u"TransWlzg", u"翻译时发生错误: 未设置 \"config.ini\" [TransWlzg] Url", u"网络中国翻译",
         u"未设置 \"config.ini\" [TransWlzg] Url", 7},
        {u"TransWorldLingo", u"翻译服务器繁忙", u"WorldLingo翻译", busy, 6},
        {u"TransXiaMen", u"厦大银行", u"厦门大学翻译", u"厦大银行", Link()},
        {u"TransGoogle", u"翻译时发生错误: 翻译服务器繁忙 HTTP/1.1 429 Too Many Requests",
         u"谷歌翻译结果", busy, 6},
        {u"TransBaidu", u"翻译时发生错误: 翻译服务器繁忙 Access Limit (54003)", u"百度翻译结果",
         busy, 6},
        // An error without a reason is named by its mark.
        {u"TransYoudao", u"翻译时发生错误", u"有道翻译结果", u"翻译时发生错误", 7},
        {u"TransYoudao", u" 翻译时发生错误: ", u"有道翻译结果", u"翻译时发生错误:", 7},
    };
    // NowDicts is cleared for each case, so the count at the end covers only that case's link.
    for (const Case& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.answer));
        NowDicts.clear();
        snapshot.WebTran = {{u"bank", c.engine, c.answer}};
        Notify(1, u"百度翻译");
        const std::vector<Item> items = Items(translation);
        ASSERT_GE(items.size(), 2u);
        // Item 1 must be the engine's heading, and the last item is what the engine's answer
        // became.
        EXPECT_EQ(items[1], (Item{c.heading, 1, true, ""}));
        const Item& shown = items.back();
        EXPECT_EQ(shown.Text, c.shown);
        EXPECT_EQ(shown.Style, c.style);
        // A case is a link exactly when its style is the link style. Then, and only then, the item
        // has a tag and NowDicts one entry.
        const bool isLink = c.style == Link();
        EXPECT_EQ(!shown.Tag.empty(), isLink);
        EXPECT_EQ(NowDicts.size(), isLink ? 1u : 0u);
    }
}

// The hit's items stop at its date label, yet the engine's section still follows, so the last item
// is Google's "g".
TEST_F(ResultDrawingTest, AnUnreadableDateEndsTheCorpusHitsButNotTheEngines) {
    snapshot.Qiye = {
        {u"bank", u"企业语料", u"s", u"t", u"", u"", u"", u"someday", u"", u"", u"", u"", u""}};
    snapshot.WebTran = {{u"bank", u"TransGoogle", u"g"}};
    Notify(1, u"企业语料");
    const auto items = Items(translation);
    ASSERT_GE(items.size(), 5u);
    EXPECT_EQ(items[items.size() - 5].Text, u" 日期: ");  // the hit ends where its date stands
    EXPECT_EQ(items.back().Text, u"g");
}

// Meanings split at "," and ";", and each separator stays at the front of the next link ("a",
// ",b", ";c"). Tags are the key plus "#" and a counter that runs across the whole look-up, K#0 to
// N#6. The "older" row draws nothing, and an extra made only of spaces adds no line.
TEST_F(ResultDrawingTest, SenseTextsBecomeOneLinkPerPiece) {
    snapshot.Senses = {
        {u"bank", u"n.", 1, {{u"a,b;c", u"  extra", u"", u"K"}, {u"a;;b", u" ", u"", u"L"}}},
        {u"bank", u"v.", 1, {{u"d;", u"", u"", u"M"}, {u"e; ,;", u"", u"", u"N"}}},
        {u"older", u"adj.", 1, {{u"x", u"", u"", u"N"}}},
    };
    Notify(0, u"百度词典");
    const int link = Link();
    // A piece without a meaning stays in the line as plain text.
    const std::vector<Item> expected{
        {u"n.", 9, true, ""},        {u"    1. ", 6, true, ""},   {u"a", link, false, "K#0"},
        {u",b", link, false, "K#1"}, {u";c", link, false, "K#2"}, {u"      extra", 6, true, ""},
        {u"    2. ", 6, true, ""},   {u"a", link, false, "L#3"},  {u";b", link, false, "L#4"},
        {u"v.", 9, true, ""},        {u"    1. ", 6, true, ""},   {u"d", link, false, "M#5"},
        {u";", 6, false, ""},        {u"    2. ", 6, true, ""},   {u"e", link, false, "N#6"},
        {u"; ", 6, false, ""},       {u",", 6, false, ""},        {u";", 6, false, ""},
    };
    // In "d;" and "e; ,;" the trailing separators find no meaning and are drawn in style 6 without
    // tags.
    EXPECT_EQ(Items(dictionary), expected);
    // NowDicts keeps the meaning without its separator: ",b" is stored as "b".
    const std::vector<std::pair<std::u16string, std::u16string>> pairs{
        {u"K#0", u"a"}, {u"K#1", u"b"}, {u"K#2", u"c"}, {u"L#3", u"a"},
        {u"L#4", u"b"}, {u"M#5", u"d"}, {u"N#6", u"e"}};
    ASSERT_EQ(NowDicts.size(), pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(NowDicts[i].Tag, pairs[i].first);
        EXPECT_EQ(NowDicts[i].Text, pairs[i].second);
    }
}

// The counter keeps running into the second notify. So 1 + 10 links from the first dictionary and
// 1 from the second give 12 distinct tags.
TEST_F(ResultDrawingTest, EverySenseLinkOfALookupHasATagOfItsOwn) {
    // Two dictionaries with the same keys, and keys that run into the numbers ("K1" + 0 against
    // "K" + 10): each tag still leads to its own sense.
    snapshot.Senses = {
        {u"bank",
         u"n.",
         1,
         {{u"甲", u"", u"", u"K1"}, {u"一;二;三;四;五;六;七;八;九;十", u"", u"", u"K"}}}};
    Notify(0, u"百度词典");
    snapshot.Senses = {{u"bank", u"n.", 1, {{u"乙", u"", u"", u"K1"}}}};
    Notify(0, u"Vesk词典");
    std::set<std::string> tags;
    for (int item = 0; item < dictionary.ItemCount(); ++item) {
        if (!dictionary.IsJumpItem(item))
            continue;
        EXPECT_TRUE(tags.insert(dictionary.GetItemTag(item)).second) << dictionary.GetItemTag(item);
        std::u16string text;
        // Item tags are narrow strings, so each is converted from the system code page before the
        // look-up. The expected text drops a leading ";".
        FindNowDict(text::SystemCodePageToWide(dictionary.GetItemTag(item)), text);
        EXPECT_EQ(text, dictionary.GetItemText(item).substr(
                            dictionary.GetItemText(item).front() == u';' ? 1 : 0));
    }
    EXPECT_EQ(tags.size(), 12u);
}

// A dictionary that failed answers with a section of its own: its heading, the error, is shown
// as a heading and nothing of it is a link.
TEST_F(ResultDrawingTest, ADictionarysErrorSectionIsShownButNotALink) {
    // A section with a heading and no senses draws only its heading.
    snapshot.Senses = {{u"bank", u"文国词典查询失败：cannot connect to localhost:2628", 1, {}}};
    Notify(0, u"文国词典");
    EXPECT_EQ(
        Items(dictionary),
        (std::vector<Item>{{u"文国词典查询失败：cannot connect to localhost:2628", 9, true, ""}}));
    EXPECT_TRUE(NowDicts.empty());
}

// The key mixes a character outside the basic plane with Cyrillic, so the tag must survive the
// system code page both ways.
TEST_F(ResultDrawingTest, ATagKeepsEveryCharacterAndFindsItsText) {
    snapshot.Senses = {{u"bank", u"n.", 1, {{u"meaning", u"", u"", u"\U0001F600ключ"}}}};
    Notify(0, u"百度词典");
    const int item = dictionary.GetJumpPointItemNo(0);
    ASSERT_GE(item, 0);
    std::u16string text;
    FindNowDict(text::SystemCodePageToWide(dictionary.GetItemTag(item)), text);
    EXPECT_EQ(text, u"meaning");
    ASSERT_EQ(NowDicts.size(), 1u);
    // starts_with is used because the stored tag carries the "#" counter after the key.
    EXPECT_TRUE(NowDicts[0].Tag.starts_with(u"\U0001F600ключ")) << text::ToUtf8(NowDicts[0].Tag);
}

TEST_F(ResultDrawingTest, NoResultTextsAtTheEndOfEachPhase) {
    struct Case {
        const char* name;
        std::u16string query;
        PMeanSecArr senses;
        bool replaced;
    };
    const std::vector<Case> cases{
        {"nothing found", u"bank", {}, true},
        {"first section numbered 0",
         u"bank",
         {{u"bank", u"n.", 0, {{u"x", u"", u"", u"K"}}}},
         true},
        {"phrases refused", u"bank", {{u"bank", u"不支持短语查询", 1, {}}}, true},
        {"20 characters", u"abcdefghijabcdefghij", {}, true},
        {"an answer", u"bank", {{u"bank", u"n.", 1, {{u"x", u"", u"", u"K"}}}}, false},
        {"19 characters",
         u"abcdefghijabcdefghi",
         {{u"abcdefghijabcdefghi", u"n.", 1, {{u"x", u"", u"", u"K"}}}},
         false},
    };
    // In every case two dictionaries answer before kind 2 ends the dictionary phase. The no-result
    // text replaces the pane when nothing real was drawn: no senses, a first section numbered 0, a
    // refusal of phrases, or a query of 20 or more characters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dictionary.Clear();
        snapshot.Query = c.query;
        snapshot.Senses = c.senses;
        queryBox = u" " + c.query + u" ";
        Notify(0, u"百度词典");
        Notify(0, u"海词词典");
        // At 20 characters each of the two dictionaries writes the too-long message once, so it
        // appears twice, and the 19-character case gets a normal answer.
        if (c.query.size() >= 20) {
            EXPECT_EQ(dictionary.GetAllText(),
                      u"输入查词内容过长，请确认！输入查词内容过长，请确认！");
        }
        Notify(2, u"");
        const std::u16string noResult = u"暂无与“" + c.query + u"”相符的解释";
        EXPECT_EQ(dictionary.GetAllText() == noResult, c.replaced);
    }
}

// Kind 3 ends the translation phase, and an empty pane gets the no-result text in style 4.
TEST_F(ResultDrawingTest, TranslationPaneGetsNoResultTextOnlyWhenEmpty) {
    Notify(3, u"");
    EXPECT_EQ(translation.GetAllText(), u"暂无与“bank”相符的解释");
    EXPECT_EQ(translation.GetItemStyle(0), 4);

    // Hits of another kind still draw the heading: the pane is not empty at the end.
    snapshot.Qiye = {
        {u"bank", u"术语", u"x", u"y", u"", u"", u"", u"2020-1-1", u"", u"", u"", u"", u""}};
    // The 术语 row draws no hit, only the corpus heading, yet that is enough to keep the no-result
    // text out.
    Notify(1, u"企业语料");
    Notify(3, u"");
    EXPECT_EQ(translation.GetAllText(), u"企业语料结果");
}

// Two ways of drawing nothing are checked: ShowLookupResults called with true, and a snapshot
// whose Arrived is false. The pane keeps its "kept" line, and no link is recorded.
TEST_F(ResultDrawingTest, NothingIsDrawnWhileClosingOrForAnOlderQuery) {
    snapshot.WebTran = {{u"bank", u"TransGoogle", u"g"}};
    translation.AddNL(u"kept", 4, 0);
    drawing.ShowLookupResults(snapshot, u"谷歌翻译", true);
    snapshot.Arrived = false;
    Notify(1, u"谷歌翻译");
    EXPECT_EQ(translation.GetAllText(), u"kept");
    EXPECT_TRUE(NowDicts.empty());
}

// Slash, dash and dot dates are all read, with the month and day padded and any time dropped.
// 2024.2.29 passes as a leap day while 2023-2-29 throws, as do month 13, a short date, trailing
// characters and non-digits.
TEST(CorpusDateTest, ReadsTheSystemDateFormats) {
    EXPECT_EQ(CorpusDate(u"2021/3/4"), u"2021-03-04");
    EXPECT_EQ(CorpusDate(u"2021-03-04 23:59:59"), u"2021-03-04");
    EXPECT_EQ(CorpusDate(u"2024.2.29"), u"2024-02-29");
    for (const char16_t* bad : {u"", u"2023-2-29", u"2021-13-01", u"21-3", u"2021-03-04x", u"日期"})
        EXPECT_THROW(CorpusDate(bad), std::exception) << text::ToUtf8(bad);
}

}  // namespace
}  // namespace zudu
