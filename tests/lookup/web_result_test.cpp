// Reading the answer of a page-answer engine: the element "result" of a page served on
// 127.0.0.1.

#include "lookup/web_result.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/net/html_element_text.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"
#include "tests/platform/net/support/local_http_server.h"

namespace zudu {
namespace {

struct ElementCase {
    const char* html;
    std::optional<std::string> text;
};

TEST(HtmlElementTextById, TextOfTheElement) {
    const ElementCase cases[] = {
        {"<div id=result>plain</div>", "plain"},
        {"<p id='result'>a <b>bold</b> <i>word</i></p>", "a bold word"},
        {"<div id=result>one<br>two</div>", "one\r\ntwo"},
        {"<div id=result>x<script>var y = 1;</script><style>p{}</style>z</div>", "xz"},
        {"<div id=result></div>", ""},
        {"<div id=result>&lt;&amp;&#20013;</div>", "<&中"},
        {"<div id=Result>case</div>", std::nullopt},
        {"<div class=result>class</div>", std::nullopt},
        {"", std::nullopt},
        {"not html at all", std::nullopt},
        // The first of two elements with the id.
        {"<span id=result>first</span><span id=result>second</span>", "first"},
        {"<table><tr><td id=result>cell</td></tr></table>", "cell"},
        // Pages that end inside a tag.
        {"<div id=result>x</div><", "x"},
        {"<div id=result>x</div></", "x"},
        {"<div id=result>x<b class='a>", "x"},
    };
    for (const ElementCase& c : cases) {
        EXPECT_EQ(net::HtmlElementTextById(c.html, "result"), c.text) << c.html;
    }
}

std::string Nested(std::string_view open, std::string_view inside, std::string_view close,
                   int depth) {
    std::string html;
    html.reserve((open.size() + close.size()) * static_cast<std::size_t>(depth) + inside.size());
    for (int i = 0; i < depth; ++i)
        html += open;
    html += inside;
    for (int i = 0; i < depth; ++i)
        html += close;
    return html;
}

// A page is outside input: 200,000 nested elements, of the kinds the parser looks through its
// open elements for (div, span) or not, and parts of a ruby annotation outside any ruby (which
// nest there), are read in time linear in the page's size; elements nested past the depth at
// which browsers stop are read as text of the element around them.
TEST(HtmlElementTextById, DeeplyNestedPageIsRead) {
    constexpr int kDepth = 200000;
    for (const std::string_view element : {"div", "span", "b", "rt", "rb", "rp", "rtc"}) {
        SCOPED_TRACE(std::string(element));
        const std::string open = "<" + std::string(element) + ">";
        const std::string close = "</" + std::string(element) + ">";
        const std::string inside =
            "<div id=result>" + Nested(open, "deep", close, kDepth) + "</div>";
        EXPECT_EQ(net::HtmlElementTextById(inside, "result"), "deep");
        EXPECT_EQ(net::HtmlElementTextById(Nested(open, "", close, kDepth) + inside, "result"),
                  "deep");
        EXPECT_EQ(net::HtmlElementTextById(Nested(open, inside, close, kDepth), "result"),
                  std::nullopt);
        EXPECT_EQ(net::HtmlElementTextById(Nested(open, inside, "", kDepth), "missing"),
                  std::nullopt);
    }
}

// The depth bound leaves pages as a person reads them: markup the parser closes by itself (the
// parts of a ruby among them), raw text, comments and self-closed drawing elements open no level.
TEST(HtmlElementTextById, DepthBoundKeepsOrdinaryPagesWhole) {
    constexpr int kMany = 2000;
    const std::string manyItems = Nested("<li>item", "", "", kMany);
    const std::string manyParagraphs = Nested("<p>text", "", "", kMany);
    const std::string manyCells = "<table>" + Nested("<tr><td>cell", "", "", kMany) + "</table>";
    const std::string drawing = "<svg>" + Nested("<path d='M0 0'/>", "", "", kMany) + "</svg>";
    const std::string script = "<script>" + Nested("<div>", "", "", kMany) + "</script>";
    const std::string comment = "<!--" + Nested("<div>", "", "", kMany) + "-->";
    const std::string annotated =
        "<ruby>" + Nested("漢<rp>(<rt>kan<rp>)", "", "", kMany) + "</ruby>";
    for (const std::string& before :
         {manyItems, manyParagraphs, manyCells, drawing, script, comment, annotated}) {
        EXPECT_EQ(
            net::HtmlElementTextById("<ul>" + before + "</ul><div id=result>found</div>", "result"),
            "found")
            << before.substr(0, 40);
    }
}

class ScrapeWebResultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.Server().Get("/utf8", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body><div id=\"result\">中文 answer</div></body></html>",
                                 "text/html; charset=utf-8");
        });
        server_.Server().Get("/gbk", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                text::WideToAnsi(u"<html><body><div id=\"result\">简体</div></body></html>"),
                "text/html; charset=GB2312");
        });
        // Pages that name their code page only inside the page, as browsers also read it.
        server_.Server().Get(
            "/meta", [](const httplib::Request& request, httplib::Response& response) {
                const std::string declaration = request.get_param_value("declaration");
                const std::string contentType = request.get_param_value("type");
                const std::u16string page =
                    u"<html><head>" + text::FromUtf8(declaration) +
                    u"</head><body><div id=\"result\">简体中文</div></body></html>";
                const bool utf8 = request.get_param_value("bytes") == "utf8";
                response.set_content(utf8 ? text::ToUtf8(page) : text::WideToAnsi(page),
                                     contentType.empty() ? "text/html" : contentType);
            });
        server_.Server().Get("/none", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body>nothing</body></html>", "text/html");
        });
        server_.Server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("<div id=result>not found page</div>", "text/html");
        });
        server_.Server().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/utf8");
        });
        server_.Server().Get("/silent", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            response.set_content("<div id=result>too late</div>", "text/html");
        });
        // Keeps the connection busy with a byte every 20 ms and only then sends the answer.
        server_.Server().Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "text/html", [sent = 0](size_t, httplib::DataSink& sink) mutable {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    if (++sent < 150)
                        return sink.write(" ", 1);
                    const std::string answer = "<div id=result>too late</div>";
                    sink.write(answer.data(), answer.size());
                    sink.done();
                    return true;
                });
        });
        // A busy page: always, or once before the answer; both ask to come back in a second.
        server_.Server().Get("/busy", [](const httplib::Request&, httplib::Response& response) {
            response.status = 429;
            response.set_header("Retry-After", "1");
        });
        server_.Server().Get(
            "/busy-once", [this](const httplib::Request&, httplib::Response& response) {
                if (busyOnceAnswers_++ == 0) {
                    response.status = 503;
                    response.set_header("Retry-After", "1");
                    return;
                }
                response.set_content("<div id=result>after a wait</div>", "text/html");
            });
        // Promises more than it sends, then the connection goes down.
        server_.Server().Get("/cut", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(4096, "text/html",
                                          [](size_t, size_t, httplib::DataSink& sink) {
                                              sink.write("<div id=result>cut", 18);
                                              return false;
                                          });
        });
        server_.Start();
    }

    std::u16string Scrape(const std::string& path,
                          std::chrono::milliseconds bound = net::kDefaultServerWait) {
        std::u16string text = u"previous";
        ScrapeWebResult(server_.BaseUrl() + path, text, bound);
        return text;
    }

    std::atomic<int> busyOnceAnswers_{0};
    testing::LocalHttpServer server_;
};

TEST_F(ScrapeWebResultTest, TextOfTheResultElement) {
    EXPECT_EQ(Scrape("/utf8"), u"中文 answer");
    EXPECT_EQ(Scrape("/gbk"), u"简体");
    EXPECT_EQ(Scrape("/moved"), u"中文 answer");
    // An error page is a page too.
    EXPECT_EQ(Scrape("/missing"), u"not found page");
}

TEST_F(ScrapeWebResultTest, CodePageDeclaredInsideThePage) {
    struct Case {
        const char* query;
        const char* expected;  // UTF-8
    } cases[] = {
        {"declaration=%3Cmeta%20charset%3D%22gbk%22%3E", "简体中文"},
        {"declaration=%3Cmeta%20charset%3Dgb2312%3E", "简体中文"},
        {"declaration=%3Cmeta%20http-equiv%3D%22Content-Type%22%20content%3D%22text%2Fhtml%3B%20"
         "charset%3DGB2312%22%3E",
         "简体中文"},
        // The header's code page wins over the page's own declaration.
        {"declaration=%3Cmeta%20charset%3Dgbk%3E&bytes=utf8&type=text%2Fhtml%3B%20charset%3Dutf-8",
         "简体中文"},
        {"declaration=%3Cmeta%20charset%3Dutf-8%3E&bytes=utf8", "简体中文"},
        {"bytes=utf8", "简体中文"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scrape(std::string("/meta?") + c.query), text::FromUtf8(c.expected)) << c.query;
    }
}

TEST_F(ScrapeWebResultTest, APageWithoutTheElementGivesEmptyText) {
    EXPECT_EQ(Scrape("/none"), u"");
}

// The page fetch fails as the online engines do: their error answer says why.
TEST_F(ScrapeWebResultTest, APageThatCannotBeHadGivesTheErrorAnswer) {
    std::u16string text = u"previous";
    ScrapeWebResult("http://127.0.0.1:1/refused", text);
    EXPECT_EQ(text.rfind(u"翻译时发生错误: 无法连接翻译服务器: ", 0), 0u) << text::ToUtf8(text);
    ScrapeWebResult("not an address", text);
    EXPECT_EQ(text.rfind(u"翻译时发生错误: 无法连接翻译服务器: ", 0), 0u) << text::ToUtf8(text);
    EXPECT_EQ(Scrape("/cut"), u"翻译时发生错误: 翻译服务器的回答不完整: 连接在回答中途断开");
}

TEST_F(ScrapeWebResultTest, APageSlowerThanTheTimeOutIsATimeOut) {
    // Silent, or trickling a byte at a time: the time-out bounds the whole fetch.
    for (const char* path : {"/silent", "/trickle"})
        EXPECT_EQ(Scrape(path, std::chrono::milliseconds(100)),
                  u"翻译时发生错误: 翻译服务器超时未回答")
            << path;
}

TEST_F(ScrapeWebResultTest, ABusyPageIsWaitedOutOnceWithinTheTimeOut) {
    EXPECT_EQ(Scrape("/busy-once"), u"after a wait");
    EXPECT_EQ(busyOnceAnswers_, 2);
    EXPECT_EQ(Scrape("/busy"), u"翻译时发生错误: 翻译服务器繁忙 HTTP/1.1 429 Too Many Requests");
    // A wait longer than the time-out is not taken.
    busyOnceAnswers_ = 0;
    EXPECT_EQ(Scrape("/busy-once", std::chrono::milliseconds(500)),
              u"翻译时发生错误: 翻译服务器繁忙 HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(busyOnceAnswers_, 1);
}

}  // namespace
}  // namespace zudu
