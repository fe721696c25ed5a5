#include "server/web_xml_for_dm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/net/http_errors.h"
#include "platform/text/utf8.h"
#include "server/jiekou_gonfig.h"
#include "tests/server/support/platform_fakes.h"
#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

using data::FieldType;

class WebXmlForDmTest : public ::testing::Test {
  protected:
    void SetUp() override { JiekouGonfig.Url = fakes.InterfaceUrl(); }

    // Runs one statement against a fixed reply body.
    void RunWithReply(const std::string& body) {
        fakes.SetInterfaceReply(body);
        web.FSqls = {u"select 1"};
        web.Execute();
    }

    testing::TempProgramFolder folder;
    testing::PlatformFakes fakes{folder.File("platform.db")};
    TWebXmlForDm web;
};

TEST_F(WebXmlForDmTest, TwoStatementsGiveTwoDataSetsFromTheDatabaseInOrder) {
    fakes.AddJob("报告.doc", "report.doc", "法律", "合同", "2024-01-02");
    fakes.AddJob("b.doc", "b-en.doc", "IT", "manual", "2024-01-03");
    web.FSqls = {u"select id, SrcName from FileTable where SrcName like \"%报告%\"",
                 u"select count(*) as cnt from FileTable"};
    web.Execute();

    ASSERT_EQ(fakes.ReceivedStatements().size(), 2u);
    EXPECT_EQ(fakes.ReceivedStatements()[0],
              "select id, SrcName from FileTable where SrcName like \"%报告%\"");
    EXPECT_EQ(fakes.ReceivedStatements()[1], "select count(*) as cnt from FileTable");
    EXPECT_NE(fakes.ReceivedDocuments()[0].find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"),
              std::string::npos);
    EXPECT_EQ(fakes.Requests()[0].Header("Content-Type"),
              "application/x-www-form-urlencoded; charset=UTF-8");

    ASSERT_EQ(web.FDataSets.size(), 2u);
    data::ClientDataSet& jobs = *web.FDataSets[0];
    ASSERT_EQ(jobs.RecordCount(), 1);
    EXPECT_EQ(jobs.FieldDefs()[0].Type, FieldType::Integer);
    EXPECT_EQ(jobs.FieldDefs()[1].Type, FieldType::WideString);
    EXPECT_EQ(jobs.FieldDefs()[1].Size, 100);  // 300 bytes of the script's size
    EXPECT_EQ(jobs.AsString(jobs.FieldByName("SrcName")), u"报告.doc");
    EXPECT_EQ(web.FDataSets[1]->AsInteger(web.FDataSets[1]->FieldByName("cnt")), 2);
    EXPECT_TRUE(web.FLastError.empty());
}

TEST_F(WebXmlForDmTest, StatementHoldingTheCdataEndTravelsWhole) {
    web.FSqls = {u"select ']]>' as t"};
    web.Execute();
    EXPECT_EQ(fakes.ReceivedStatements().at(0), "select ']]>' as t");
    EXPECT_EQ(web.FDataSets.at(0)->AsString(0), u"]]>");
}

TEST_F(WebXmlForDmTest, ReplyFormsBecomeFieldsAndRecords) {
    RunWithReply("<rsts><err></err><rst>5</rst></rsts>");
    ASSERT_EQ(web.FDataSets.size(), 1u);
    EXPECT_EQ(web.FDataSets[0]->FieldDefs()[0].Name, "number");
    EXPECT_EQ(web.FDataSets[0]->AsInteger(0), 5);

    RunWithReply(
        "<rsts><err/><rst><meta><fields>"
        "<field><name>id</name><type>int</type></field>"
        "<field><name>a</name><type>varchar</type><size>301</size></field>"
        "<field><name>b</name><type>INT</type></field>"
        "<field><name>c</name><type>blob</type></field>"
        "<field><name>d</name><type>real</type></field>"
        "</fields></meta><rows><row><id></id><a>x</a><b>7</b><c>m</c><d></d></row></rows></rst>"
        "<rst><meta><fields><field><name>id</name><type>int</type></field></fields></meta>"
        "<rows/></rst></rsts>");
    ASSERT_EQ(web.FDataSets.size(), 2u);
    const data::ClientDataSet& typed = *web.FDataSets[0];
    EXPECT_EQ(typed.FieldDefs()[1].Size, 101);
    EXPECT_EQ(typed.FieldDefs()[2].Type, FieldType::String);
    EXPECT_EQ(typed.FieldDefs()[2].Size, 255);
    EXPECT_EQ(typed.FieldDefs()[3].Type, FieldType::Memo);
    EXPECT_EQ(typed.FieldDefs()[4].Type, FieldType::Float);
    EXPECT_TRUE(typed.IsNull(0));
    EXPECT_TRUE(typed.IsNull(4));
    EXPECT_EQ(typed.AsString(2), u"7");
    EXPECT_EQ(web.FDataSets[1]->RecordCount(), 0);
    EXPECT_TRUE(web.FDataSets[1]->Active());

    // Without descriptions the first row names the fields; later rows fill them by position.
    RunWithReply(
        "<rsts><err/><rst><rows><row><id>1</id><name>a</name></row>"
        "<row><other>2</other><name>b</name></row></rows></rst></rsts>");
    data::ClientDataSet& plain = *web.FDataSets[0];
    EXPECT_EQ(plain.FieldDefs()[0].Type, FieldType::WideMemo);
    EXPECT_EQ(plain.FieldDefs()[1].Name, "name");
    plain.Next();
    EXPECT_EQ(plain.AsString(plain.FieldByName("id")), u"2");
}

TEST_F(WebXmlForDmTest, FailedRepliesRaiseAndKeepTheEarlierDataSets) {
    web.FSqls = {u"select 41 + 1 as answer"};
    web.Execute();
    ASSERT_EQ(web.FDataSets.size(), 1u);

    fakes.SetInterfaceReply("<rsts><err> no such table: Nope </err></rsts>");
    try {
        web.Execute();
        FAIL();
    } catch (const EWebXmlError& error) {
        EXPECT_STREQ(error.what(), "WebXmlErrInfo: no such table: Nope");
        EXPECT_EQ(web.FLastError, "no such table: Nope");
    }
    const std::string page = "<html><body>500 Internal Server Error</body></html>";
    fakes.SetInterfaceReply(page, 500);
    try {
        web.Execute();
        FAIL();
    } catch (const EWebXmlError& error) {
        EXPECT_EQ(std::string(error.what()), "WebXmlError: 收到 XML 格式 错误！\r\n" + page);
        EXPECT_EQ(web.FLastError, error.what());
    }
    for (const char* broken : {"", "<rsts><err>", "<other><err/></other>"}) {
        fakes.SetInterfaceReply(std::string(broken));
        EXPECT_THROW(web.Execute(), EWebXmlError) << broken;
    }
    ASSERT_EQ(web.FDataSets.size(), 1u);
    EXPECT_EQ(web.FDataSets[0]->AsInteger(0), 42);
}

TEST_F(WebXmlForDmTest, ResultThatBreaksTheFormatIsNotAdded) {
    const std::string good = "<rst>3</rst>";
    for (const std::string bad :
         {"<rst><meta><fields><field><type>int</type></field></fields></meta></rst>",
          "<rst><meta><fields><field><name>a</name><type>varchar</type></field></fields>"
          "</meta></rst>",
          "<rst><meta><fields><field><name>a</name><type>int</type></field></fields></meta>"
          "<rows><row><a>1</a><b>2</b></row></rows></rst>",
          "<rst><meta><fields><field><name>a</name><type>int</type></field></fields></meta>"
          "<rows><row><a>abc</a></row></rows></rst>",
          "<rst>five</rst>"}) {
        fakes.SetInterfaceReply("<rsts><err/>" + good + bad + "</rsts>");
        web.FSqls = {u"a", u"b"};
        EXPECT_ANY_THROW(web.Execute()) << bad;
        ASSERT_EQ(web.FDataSets.size(), 1u) << bad;
        EXPECT_EQ(web.FDataSets[0]->AsInteger(0), 3);
    }
}

TEST_F(WebXmlForDmTest, ReplyThatIsNoXmlIsQuotedByItsFirstLinesOnly) {
    std::string page;
    for (int line = 0; page.size() < 4 * 1024 * 1024; ++line)
        page += "<p>line " + std::to_string(line) + " of a long error page</p>\n";
    const std::string head = "WebXmlError: 收到 XML 格式 错误！\r\n";
    // The text of the error the reply ends in.
    const auto shownError = [this] {
        try {
            web.Execute();
        } catch (const EWebXmlError& error) {
            return std::string(error.what());
        }
        ADD_FAILURE() << "the reply was taken";
        return std::string();
    };
    fakes.SetInterfaceReply(page, 500);
    web.FSqls = {u"select 1"};
    const std::string shown = shownError();
    ASSERT_TRUE(shown.starts_with(head + "<p>line 0 of a long error page</p>\n"));
    EXPECT_NE(shown.find("<p>line 9 "), std::string::npos);
    EXPECT_EQ(shown.find("<p>line 10 "), std::string::npos);
    EXPECT_TRUE(shown.ends_with("……"));
    EXPECT_EQ(web.FLastError, shown);

    // One long line is cut by its length, between two characters.
    std::string han;
    for (int i = 0; i < 2000; ++i)
        han += "汉";
    fakes.SetInterfaceReply(han);
    const std::string cut = shownError();
    ASSERT_TRUE(cut.starts_with(head));
    const std::string quoted =
        cut.substr(head.size(), cut.size() - head.size() - std::string("\r\n……").size());
    EXPECT_LE(quoted.size(), 1000u);
    EXPECT_EQ(quoted.size() % 3, 0u);
    EXPECT_EQ(quoted, han.substr(0, quoted.size()));
}

TEST_F(WebXmlForDmTest, SilentOrTricklingScriptFailsWithinTheBounds) {
    testing::LocalHttpServer slow;
    testing::Gate release;
    std::atomic<bool> stop{false};
    slow.Server().Post("/silent", [&](const httplib::Request&, httplib::Response& response) {
        release.WaitOpen();
        response.set_content("<rsts><err/></rsts>", "text/xml");
    });
    // One byte every 50 ms: never silent long enough for the read bound.
    slow.Server().Post("/trickle", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "text/xml", [&, sent = 0](size_t, httplib::DataSink& sink) mutable {
                if (stop || ++sent > 200) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                sink.write(" ", 1);
                return true;
            });
    });
    slow.Start();
    web.ReadTimeout = std::chrono::milliseconds(500);
    web.TotalTimeout = std::chrono::milliseconds(1500);
    web.FSqls = {u"select 1"};
    for (const char* path : {"/silent", "/trickle"}) {
        JiekouGonfig.Url = slow.BaseUrl() + path;
        try {
            web.Execute();
            ADD_FAILURE() << path << " answered";
        } catch (const net::HttpTimeoutError& error) {
            EXPECT_STREQ(error.what(), "数据库接口没有在限定时间内答复，请求已放弃。") << path;
        } catch (const std::exception& error) {
            ADD_FAILURE() << path << ": " << error.what();
        }
    }
    stop = true;
    release.Open();
}

TEST_F(WebXmlForDmTest, UnreachableInterfaceRaisesTheRequestError) {
    JiekouGonfig.Url = "http://127.0.0.1:1/dbinterface.php";
    web.FSqls = {u"select 1"};
    EXPECT_THROW(web.Execute(), net::HttpError);
    EXPECT_TRUE(web.FLastError.empty());
    JiekouGonfig.Url = "";
    EXPECT_THROW(web.Execute(), net::HttpError);
}

}  // namespace
}  // namespace zudu
