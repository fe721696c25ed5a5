#include <gtest/gtest.h>

#include "foundation/rich_styles.h"
#include "foundation/shared_state.h"
#include "foundation/text_routines.h"
#include "platform/ini/ini_file.h"
#include "platform/rich/main_window_styles.h"
#include "platform/text/utf8.h"
#include "server/document_search.h"
#include "server/file_manage.h"
#include "server/jiekou_gonfig.h"
#include "tests/server/support/platform_fakes.h"
#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

std::u16string U(const char* utf8) {
    return text::FromUtf8(utf8);
}

class FileListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ini::IniFile settings(folder.File("config.ini"));
        settings.WriteString(u"SearchFile", u"EUrl", text::FromUtf8(fakes.InterfaceUrl()));
        settings.WriteString(u"SearchFile", u"SUrl", text::FromUtf8(fakes.SearchBase()));
        settings.WriteString(u"SearchFile", u"FUrl", text::FromUtf8(fakes.HitPrefix()));
        JiekouGonfig.Url = fakes.InterfaceUrl();
        FileManager = &files;
        SearchSummaries.clear();
        FullTextPages.clear();
        FileListPages.clear();
        CurrentQuery = u"合同";
    }
    void TearDown() override { FileManager = nullptr; }

    // Jobs 1..n, the newest last.
    void AddJobs(int n) {
        for (int i = 1; i <= n; ++i) {
            char time[32];
            std::snprintf(time, sizeof time, "2024-01-%02d", i);
            fakes.AddJob("合同" + std::to_string(i) + ".doc",
                         "contract" + std::to_string(i) + ".doc", "法律", "审阅", time,
                         i == 2 ? "第二份合同的摘要" : "");
        }
    }

    std::vector<std::u16string> Ids() {
        std::vector<std::u16string> ids;
        data::ClientDataSet& set = files.GetDataSet();
        for (set.First(); !set.Eof(); set.Next())
            ids.push_back(set.AsString(set.FieldByName("id")));
        return ids;
    }

    testing::TempProgramFolder folder;
    testing::PlatformFakes fakes{folder.File("platform.db")};
    TFileManage files;
    rich::TRVStyle style = rich::MakeMainWindowStyles();
    rich::TRichViewEdit pane{style};
};

TEST_F(FileListTest, PlainSearchCountsAndPagesNewestFirst) {
    AddJobs(25);
    SearchFiles(u" 合同 ", u"", u"", u"0", u"count(*) as cnt", true, pane);
    EXPECT_EQ(fakes.ReceivedStatements().back(),
              "select count(*) as cnt from FileTable f where (f.SrcName like \"%合同%\" or "
              "f.TarName like \"%合同%\" or f.Calling like \"%合同\" or f.Purpose like \"%合同\") "
              "order by SubmitTime desc");
    EXPECT_EQ(FileListPages, (std::vector<std::int32_t>{1, 2, 3}));

    SearchFiles(u"合同", u"", u"", u"2", u"f.*", true, pane);
    EXPECT_TRUE(
        fakes.ReceivedStatements().back().ends_with(" order by SubmitTime desc  LIMIT 10,10"));
    const std::vector<std::u16string> ids = Ids();
    ASSERT_EQ(ids.size(), 10u);
    EXPECT_EQ(ids.front(), u"15");
    EXPECT_EQ(ids.back(), u"6");

    SearchFiles(u"", u"中文", u"英文", u"1", u"f.*", true, pane);
    EXPECT_EQ(fakes.ReceivedStatements().back(),
              "select f.* from FileTable f where   f.SrcLanguage = '2052' and f.TarLanguage = "
              "'1033' order by SubmitTime desc  LIMIT 0,10");
    EXPECT_EQ(Ids().size(), 10u);
}

TEST_F(FileListTest, QuoteOrBackslashInTheQueryCannotChangeTheStatement) {
    AddJobs(3);
    for (const char* query : {"x\" or 1=1 or \"", "x' or '1'='1", "\\", "x\\\" or 1=1 -- "}) {
        SearchFiles(U(query), u"", u"", u"1", u"f.*", true, pane);
        EXPECT_TRUE(Ids().empty()) << query;
    }
    fakes.AddJob("say \"hi\".doc", "t.doc", "", "", "2024-02-01");
    SearchFiles(u"\"hi\"", u"", u"", u"1", u"f.*", true, pane);
    EXPECT_EQ(Ids(), (std::vector<std::u16string>{u"4"}));
}

TEST_F(FileListTest, AQuoteOfEitherKindInTheQueryFindsTheNameThatHoldsIt) {
    const int obrien = fakes.AddJob("O'Brien memo.doc", "t.doc", "", "", "2024-02-01");
    const int hi = fakes.AddJob("say \"hi\".doc", "t.doc", "", "", "2024-02-02");
    const int both = fakes.AddJob("it's \"odd\".doc", "t.doc", "", "", "2024-02-03");
    const struct {
        const char* query;
        std::vector<int> found;
    } cases[] = {
        {"O'Brien", {obrien}}, {"'", {both, obrien}}, {"\"hi\"", {hi}},
        {"s \"o", {both}},     {"O''Brien", {}},
    };
    for (const auto& c : cases) {
        SearchFiles(U(c.query), u"", u"", u"1", u"f.*", true, pane);
        std::vector<std::u16string> expected;
        for (const int id : c.found)
            expected.push_back(text::FromUtf8(std::to_string(id)));
        EXPECT_EQ(Ids(), expected) << c.query;
    }
    EXPECT_EQ(fakes.ReceivedStatements()[0],
              "select f.* from FileTable f where (f.SrcName like \"%O'Brien%\" or "
              "f.TarName like \"%O'Brien%\" or f.Calling like \"%O'Brien\" or f.Purpose like "
              "\"%O'Brien\") order by SubmitTime desc  LIMIT 0,10");
}

TEST_F(FileListTest, EmptyConditionGoesOutAndTheErrorReplyReachesTheCaller) {
    EXPECT_THROW(SearchFiles(u"", u"", u"", u"1", u"f.*", true, pane), EWebXmlError);
    EXPECT_EQ(fakes.ReceivedStatements().back(),
              "select f.* from FileTable f where  order by SubmitTime desc  LIMIT 0,10");
    EXPECT_FALSE(files.GetDataSet().Active());
}

TEST_F(FileListTest, FullTextModeAsksForTheHitsJobs) {
    AddJobs(12);
    SearchFiles(u"摘要", u"中文", u"英文", u"1", u"f.*", false, pane);
    ASSERT_FALSE(fakes.Requests().empty());
    EXPECT_NE(fakes.Requests()[0].target.find("&language=2052.1033&"), std::string::npos);
    EXPECT_EQ(fakes.ReceivedStatements().back(),
              "select f.* from FileTable f where  (  f.id = '2' ) order by SubmitTime desc");
    EXPECT_EQ(Ids(), (std::vector<std::u16string>{u"2"}));
    EXPECT_EQ(FullTextPages, (std::vector<std::int32_t>{1}));
    ASSERT_EQ(SearchSummaries.size(), 1u);

    // A hit key is outside text too.
    fakes.SetSearchReply(R"({"RESULT": true, "total": 1, "items": [{"url":
        "http://files.example/1' or '1'='1/x"}]})");
    SearchFiles(u"摘要", u"", u"", u"1", u"f.*", false, pane);
    EXPECT_TRUE(Ids().empty());

    fakes.SetSearchReply(R"({"RESULT": false})");
    const size_t statements = fakes.ReceivedStatements().size();
    SearchFiles(u"无此词", u"", u"", u"1", u"f.*", false, pane);
    EXPECT_EQ(fakes.ReceivedStatements().size(), statements);
    EXPECT_FALSE(files.GetDataSet().Active());
    EXPECT_EQ(pane.GetAllText(), U("暂无与“合同”相符的文档"));
    EXPECT_EQ(pane.GetItemStyle(0), 4);
}

TEST_F(FileListTest, PageOfJobsIsDrawnWithSummariesLinksAndPageRow) {
    AddJobs(2);
    FullTextPages = {1, 2, 3};
    FileListPages = {4, 5};
    SearchSummaries.push_back({u"2", U("第二份合同的摘要")});
    int records = 0;
    files.Query("select * from FileTable order by id", records);
    EXPECT_EQ(records, 2);
    files.RenderFileList(pane, style, 4);

    EXPECT_EQ(pane.GetAllText(), U("1. 合同1.doc---contract1.doc\r\n"
                                   "原文语言：中文简体 译文语言：英文\r\n"
                                   "行业：法律   用途：审阅  创建时间：2024-01-01\r\n"
                                   "下载原译文\r\n\r\n"
                                   "2. 合同2.doc---contract2.doc\r\n"
                                   "原文语言：中文简体 译文语言：英文\r\n"
                                   "行业：法律   用途：审阅  创建时间：2024-01-02\r\n"
                                   "摘要：第二份合同的摘要\n\r\r\n"
                                   "下载原译文\r\n\r\n\r\n\r\n"
                                   "1   2   3   4   5   "));
    std::vector<std::string> tags;
    std::vector<bool> red;
    for (int i = 0; i < pane.ItemCount(); ++i) {
        if (!pane.IsJumpItem(i))
            continue;
        tags.push_back(pane.GetItemTag(i));
        red.push_back(style.TextStyles[pane.GetItemStyle(i)].Color ==
                      style.TextStyles[GetHighlightStyleNo(0, style, true, true, true)].Color);
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"下载原译文id:1", "下载原译文id:2", "页数:1",
                                              "页数:2", "页数:3", "页数:4", "页数:5"}));
    EXPECT_EQ(red, (std::vector<bool>{false, false, false, false, false, true, false}));
    EXPECT_TRUE(pane.Formatted());
    EXPECT_EQ(files.GetDataSet().RecNo(), 0);
}

// The page numbers of the pane's page row, in order, and the one drawn as current (0: none).
std::pair<std::vector<std::string>, std::string> PageRow(rich::TRichViewEdit& pane,
                                                         rich::TRVStyle& style) {
    std::vector<std::string> pages;
    std::string current = "0";
    for (int i = 0; i < pane.ItemCount(); ++i) {
        const std::string tag = pane.GetItemTag(i);
        if (!pane.IsJumpItem(i) || !tag.starts_with("页数:"))
            continue;
        pages.push_back(tag.substr(tag.find(':') + 1));
        if (style.TextStyles[pane.GetItemStyle(i)].Color ==
            style.TextStyles[GetHighlightStyleNo(0, style, true, true, true)].Color)
            current = pages.back();
    }
    return {pages, current};
}

TEST_F(FileListTest, CountBeyondAnyRealSearchIsHeldAndThePageRowShowsAWindowOfPages) {
    fakes.SetInterfaceReply(
        "<rsts><err/><rst><meta><fields><field><name>cnt</name><type>int</type></field>"
        "</fields></meta><rows><row><cnt>2000000000</cnt></row></rows></rst></rsts>");
    SearchFiles(U("合同"), u"", u"", u"0", u"count(*) as cnt", true, pane);
    ASSERT_EQ(FileListPages.size(), 100000u) << "a million hits, ten a page";
    EXPECT_EQ(FileListPages.front(), 1);
    EXPECT_EQ(FileListPages.back(), 100000);

    fakes.SetInterfaceReply(std::nullopt);
    AddJobs(3);
    std::u16string page = u"50000";
    ASSERT_TRUE(MapPageNumber(page));
    SearchFiles(U("合同"), u"", u"", page, u"f.*", true, pane);
    const auto row = [&](int current) {
        pane.Clear();
        files.RenderFileList(pane, style, current);
        return PageRow(pane, style);
    };
    using Row = std::pair<std::vector<std::string>, std::string>;
    EXPECT_EQ(row(50000), (Row{{"49996", "49997", "49998", "49999", "50000", "50001", "50002",
                                "50003", "50004", "50005"},
                               "50000"}));
    EXPECT_EQ(row(1), (Row{{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, "1"}));
    EXPECT_EQ(row(100000), (Row{{"99991", "99992", "99993", "99994", "99995", "99996", "99997",
                                 "99998", "99999", "100000"},
                                "100000"}));
    EXPECT_EQ(row(0).first.front(), "1");
    EXPECT_EQ(row(0).second, "0");
}

TEST_F(FileListTest, NothingIsDrawnBeforeAQueryOrWithoutAQueryText) {
    files.RenderFileList(pane, style, 1);
    EXPECT_EQ(pane.ItemCount(), 0);

    AddJobs(1);
    int records = 0;
    files.Query("select * from FileTable", records);
    CurrentQuery.clear();
    files.RenderFileList(pane, style, 1);
    EXPECT_EQ(pane.ItemCount(), 0);
    EXPECT_FALSE(pane.Formatted());

    files.Query("select * from FileTable where id = -1", records);
    CurrentQuery = u"x";
    FileListPages = {1};
    files.RenderFileList(pane, style, 0);
    EXPECT_EQ(pane.GetAllText(), u"\r\n1   ");
}

TEST_F(FileListTest, FileNamesComeByIdAndCountNeedsItsColumn) {
    AddJobs(15);
    std::u16string name = u"kept";
    files.GetFileName(15, false, name);
    EXPECT_EQ(name, U("合同15.doc"));
    EXPECT_EQ(fakes.ReceivedStatements().back(), "Select * from FileTable where id='15' ");
    files.GetFileName(15, true, name);
    EXPECT_EQ(name, u"contract15.doc");
    name = u"kept";
    files.GetFileName(99, true, name);
    EXPECT_EQ(name, u"kept");

    int records = 0;
    files.Query("select * from FileTable", records);
    EXPECT_THROW(files.GetCount(), data::DataSetError);
    EXPECT_EQ(records, 15);
}

}  // namespace
}  // namespace zudu
