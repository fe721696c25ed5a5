#include "server/vesk_interface.h"

#include <gtest/gtest.h>

#include <atomic>

#include "foundation/shared_state.h"
#include "platform/ini/ini_file.h"
#include "platform/text/utf8.h"
#include "platform/win/message_pump.h"
#include "tests/server/support/platform_fakes.h"
#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

class VeskInterfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ini::IniFile(folder.File("config.ini"))
            .WriteString(u"SearchFile", u"FUrl", u"http://files.example/");
        SearchSummaries.clear();
        FullTextPages.clear();
        search.FBaseUrl = text::FromUtf8(fakes.SearchBase());
    }

    std::u16string Search(const std::u16string& query, const std::u16string& page = u"1") {
        std::u16string result = u"left over";
        search.Search(query, page, u"2052.1033", u"", u"", result);
        return result;
    }

    testing::TempProgramFolder folder;
    testing::PlatformFakes fakes{folder.File("platform.db")};
    TVeskInterface search;
};

TEST_F(VeskInterfaceTest, HitsOfTheServiceBecomeAddressesSummariesAndPages) {
    for (int i = 0; i < 25; ++i)
        fakes.AddJob("合同" + std::to_string(i) + ".doc", "contract.doc", "", "", "",
                     "summary " + std::to_string(i));
    const std::u16string result = Search(u" 合同 ", u"3");

    const auto requests = fakes.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target,
              "/search/qelvor_ftr.php?do=query&query=%20%E5%90%88%E5%90%8C%20&page=3"
              "&language=2052.1033&industry=&usage=");
    EXPECT_EQ(requests[0].Header("Content-Type"),
              "application/x-www-form-urlencoded; text/javascript; charset=utf-8");

    EXPECT_EQ(result,
              u"http://files.example/21/Src/doc\r\nhttp://files.example/22/Src/doc\r\n"
              u"http://files.example/23/Src/doc\r\nhttp://files.example/24/Src/doc\r\n"
              u"http://files.example/25/Src/doc\r\n");
    EXPECT_EQ(FullTextPages, (std::vector<std::int32_t>{1, 2, 3}));
    ASSERT_EQ(SearchSummaries.size(), 5u);
    EXPECT_EQ(SearchSummaries[0].Key, u"21");
    EXPECT_EQ(SearchSummaries[0].Summary, u"summary 20");
}

TEST_F(VeskInterfaceTest, BlankQuerySendsNothing) {
    EXPECT_EQ(Search(u" \t "), u"");
    EXPECT_TRUE(fakes.Requests().empty());
    EXPECT_TRUE(search.FDone == false);  // no reply was awaited, none handled
}

TEST_F(VeskInterfaceTest, RepliesOfOtherShapesGiveNoHitsAndKeepThePages) {
    struct Case {
        const char* body;
        int status;
        size_t hits;
    };
    const Case cases[] = {
        {R"({"RESULT": true, "total": 2, "items": [{"url": "http://files.example/7/a",
            "summary": "s"}, {"url": "http://files.example/8/b"}, {"url": "x"}]})",
         200, 2},
        {R"({"RESULT": true, "total": 3, "items": [{"url": "http://f/1"}, {"summary": "no url"},
            {"url": "http://f/3"}]})",
         200, 1},
        {R"({"RESULT": false, "total": 3, "items": [{"url": "http://f/1"}]})", 200, 0},
        {R"({"RESULT": true, "total": 0, "items": [{"url": "http://f/1"}]})", 200, 0},
        {R"({"RESULT": true, "total": 4})", 200, 0},
        {R"({"RESULT": true, "total": 4, "items": [{"url": "http://f/1"})", 200, 0},
        {"<html><body>502 Bad Gateway</body></html>", 502, 0},
        {"", 200, 0},
    };
    for (const Case& c : cases) {
        fakes.SetSearchReply(std::string(c.body), c.status);
        SearchSummaries.clear();
        FullTextPages = {1, 2};
        const std::u16string result = Search(u"word");
        EXPECT_EQ(search.FResultList.size(), c.hits) << c.body;
        EXPECT_EQ(SearchSummaries.size(), c.hits) << c.body;
        if (c.hits == 0) {
            EXPECT_EQ(result, u"") << c.body;
            EXPECT_EQ(FullTextPages, (std::vector<std::int32_t>{1, 2})) << c.body;
        }
    }
    // A hit that does not start with the prefix is cut by the prefix's length all the same.
    fakes.SetSearchReply(R"({"RESULT": true, "total": 1, "items": [{"url":
        "http://mirror.exampl/99/x"}]})");
    SearchSummaries.clear();
    Search(u"word");
    ASSERT_EQ(SearchSummaries.size(), 1u);
    EXPECT_EQ(SearchSummaries[0].Key, u"99");

    // A count beyond any real search does not make a page list of gigabytes.
    fakes.SetSearchReply(
        R"({"RESULT": true, "total": 2147483647, "items": [{"url": "http://f/1"}]})");
    Search(u"word");
    EXPECT_EQ(FullTextPages.size(), 100000u);
}

TEST_F(VeskInterfaceTest, WaitLetsMessagesRunAndEndsWhenTheServerIsGone) {
    std::atomic<int> pumped{0};
    win::SetMessagePump([&] { ++pumped; });
    fakes.SetSearchReply(R"({"RESULT": true, "total": 1, "items": [{"url": "http://f/1"}]})");
    EXPECT_EQ(Search(u"word"), u"http://f/1\r\n");
    EXPECT_GT(pumped.load(), 0);
    win::SetMessagePump(nullptr);

    search.FBaseUrl = u"http://127.0.0.1:1/";
    EXPECT_EQ(Search(u"word"), u"");
    EXPECT_TRUE(search.FDone);
}

}  // namespace
}  // namespace zudu
