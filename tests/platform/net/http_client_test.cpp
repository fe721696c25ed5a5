/*
 * Tests HttpClient against a real LocalHttpServer that SetUp fills with one route per behaviour:
 * plain and binary bodies, an echo, error statuses, redirects, a handler held back by a Gate, a
 * slow chunked body, and bodies sized by query or without end. Each test makes its own client,
 * adjusts Settings() before requesting, then checks the returned body, ResponseCode(), the
 * HttpError subclass thrown and its message, or what the server recorded through Requests().
 * TearDown opens the gate before stopping the server, so a handler still waiting on /silent does
 * not hold shutdown up. Tests outside the fixture start their own server or none at all.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/net/url_escape.h"
#include "tests/platform/net/support/local_http_server.h"

namespace zudu::net {
namespace {

using namespace std::chrono_literals;
using testing::Gate;
using testing::LocalHttpServer;

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.Server().Get("/text", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        server_.Server().Get("/bytes", [](const httplib::Request&, httplib::Response& response) {
            // The explicit length of 6 is needed because the bytes begin with a NUL; without it
            // the string constructor would stop there and the body would be empty.
            response.set_content(std::string("\x00\xff\xd6\xd0\r\n", 6),
                                 "application/octet-stream");
        });
        server_.Server().Post("/echo",
                              [](const httplib::Request& request, httplib::Response& response) {
                                  // Sends the request body back unchanged, so the POST test can
                                  // compare what arrived with what was sent.
                                  response.set_content(request.body, "text/plain");
                              });
        server_.Server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such page", "text/plain");
        });
        server_.Server().Get("/busy", [](const httplib::Request&, httplib::Response& response) {
            response.status = 429;
            // A header with a known value lets the headers test look one up by a name in different
            // case.
            response.set_header("Retry-After", "7");
            response.set_content("slow down", "text/plain");
        });
        server_.Server().Get("/moved",
                             [this](const httplib::Request&, httplib::Response& response) {
                                 // An absolute redirect back to /text on this server; its own body
                                 // is what the client reports when it does not follow the
                                 // redirect.
                                 response.set_redirect(server_.BaseUrl() + "/text");
                                 response.set_content("see elsewhere", "text/plain");
                             });
        server_.Server().Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            // A redirect to a non-http scheme, used to check that following redirects never
            // reaches it.
            response.set_redirect("file:///etc/hostname");
        });
        server_.Server().Get("/silent",
                             [this](const httplib::Request&, httplib::Response& response) {
                                 // Blocks until the test or TearDown opens the gate, or until
                                 // Gate's default bound of ten seconds passes, so the client sees
                                 // a server that says nothing.
                                 silentServerRelease_.WaitOpen();
                                 response.set_content("late", "text/plain");
                             });
        server_.Server().Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
            // Each call of the provider sleeps 100 ms and writes "ab"; the mutable `sent` counts
            // calls, and after 12 writes the sink is closed. That is 24 bytes over about 1.2 s, so
            // every gap is short but the whole body takes longer than the 1 s read timeout used
            // below.
            response.set_chunked_content_provider(
                "text/plain", [sent = 0](size_t, httplib::DataSink& sink) mutable {
                    if (sent == 12) {
                        sink.done();
                        return true;
                    }
                    std::this_thread::sleep_for(100ms);
                    sink.write("ab", 2);
                    ++sent;
                    return true;
                });
        });
        // Bodies of any size, with their length announced or sent in chunks for ever.
        server_.Server().Get(
            "/sized", [](const httplib::Request& request, httplib::Response& response) {
                // set_content with a body of exactly `bytes` characters, so the answer announces
                // its length up front, unlike /endless.
                response.set_content(std::string(std::stoul(request.get_param_value("bytes")), 'x'),
                                     "text/plain");
            });
        server_.Server().Get("/endless", [](const httplib::Request&, httplib::Response& response) {
            // Each call writes another 64 KiB and returns the sink's result, so the stream only
            // stops when a write fails, that is, when the client has gone away.
            response.set_chunked_content_provider("text/plain",
                                                  [](size_t, httplib::DataSink& sink) {
                                                      const std::string chunk(64 * 1024, 'x');
                                                      return sink.write(chunk.data(), chunk.size());
                                                  });
        });
        server_.Start();
    }

    void TearDown() override {
        // Open must come before Stop: a handler still parked in WaitOpen would otherwise keep the
        // server thread, and this TearDown, waiting for the full bound.
        silentServerRelease_.Open();
        server_.Stop();
    }

    std::string Url(const std::string& path) const { return server_.BaseUrl() + path; }

    LocalHttpServer server_;
    Gate silentServerRelease_;
};

TEST_F(HttpClientTest, GetReturnsTheBodyBytesAsSent) {
    HttpClient client;
    EXPECT_EQ(client.Get(Url("/text")), "hello");
    EXPECT_EQ(client.ResponseCode(), 200);
    // The binary body must come back byte for byte, NUL included, which a C-string comparison
    // would miss.
    EXPECT_EQ(client.Get(Url("/bytes")), std::string("\x00\xff\xd6\xd0\r\n", 6));
}

TEST_F(HttpClientTest, SendsTheConfiguredHeadersVerbatim) {
    HttpClient client;
    // The runs of blanks and the semicolon must reach the server as set, not collapsed or split.
    client.Settings().UserAgent = "Agent   (with;   blanks)";
    client.Settings().ContentEncoding = "UTF-8";
    client.Settings().AcceptEncoding = "UTF-8";
    client.Settings().CustomHeaders = {{"X-Extra", "1"}};
    client.Get(Url("/text"));

    const auto requests = server_.Requests();
    // Exactly one recorded request shows the client sent nothing besides the single Get.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("User-Agent"), "Agent   (with;   blanks)");
    EXPECT_EQ(requests[0].Header("Content-Encoding"), "UTF-8");
    EXPECT_EQ(requests[0].Header("Accept-Encoding"), "UTF-8");
    EXPECT_EQ(requests[0].Header("X-Extra"), "1");
}

TEST_F(HttpClientTest, TheAnswerKeepsItsHeaders) {
    HttpClient client;
    // Send hands back a 429 answer as a value instead of throwing as Get does.
    const HttpResponse busy = client.Send("GET", Url("/busy"));
    EXPECT_EQ(busy.Code, 429);
    // Header lookup ignores case: "retry-after" finds the "Retry-After" the server set.
    EXPECT_EQ(busy.Header("retry-after"), "7");
    EXPECT_EQ(busy.Header("Content-Type"), busy.ContentType);
    // An absent header gives an empty string rather than an error.
    EXPECT_EQ(busy.Header("X-Missing"), "");

    // After a redirect, only the last answer's headers count.
    client.Settings().HandleRedirects = true;
    const HttpResponse moved = client.Send("GET", Url("/moved"));
    // The 302 carried a Location header and the final 200 from /text does not, so an empty result
    // shows the headers are those of the last answer.
    EXPECT_EQ(moved.Header("Location"), "");
}

TEST_F(HttpClientTest, TheEnvironmentsProxyIsUsedOnlyWhenAskedFor) {
    LocalHttpServer proxy;
    proxy.Start();
    // Points the environment's proxy at a second local server that has no routes, so anything it
    // receives ends in an error status.
    setenv("http_proxy", proxy.BaseUrl().c_str(), 1);
    // Emptied so that no exemption list from the environment applies to the loopback address.
    setenv("no_proxy", "", 1);
    HttpClient direct;
    EXPECT_EQ(direct.Get(Url("/text")), "hello");

    HttpClient proxied;
    proxied.Settings().UseEnvironmentProxy = true;
    EXPECT_THROW(proxied.Get(Url("/text")), HttpProtocolError);  // the proxy knows no such page
    // Unset before the ASSERT below, since a failing ASSERT returns from the test and would leave
    // the variables set for later tests.
    unsetenv("http_proxy");
    unsetenv("no_proxy");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    // A proxied request line carries the full absolute address, not just the path.
    EXPECT_EQ(proxy.Requests()[0].target, Url("/text"));
    // The main server saw only the direct client's request, so the proxied one went nowhere else.
    EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(HttpClientTest, PostSendsBodyAndContentTypeWithoutWaitingForContinue) {
    HttpClient client;
    const std::string body(5000, 'x');  // large enough for a client to ask for 100-continue
    EXPECT_EQ(client.Post(Url("/echo"), body, "application/x-www-form-urlencoded"), body);

    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    // No Expect header means the body went out at once instead of waiting for a 100 Continue
    // answer.
    EXPECT_EQ(requests[0].Header("Expect"), "");
}

TEST_F(HttpClientTest, AnErrorStatusThrowsWithStatusLineAndKeepsTheBody) {
    HttpClient client;
    try {
        client.Get(Url("/missing"));
        FAIL() << "no error";
    } catch (const HttpProtocolError& error) {
        EXPECT_EQ(error.Code(), 404);
        // what() is the server's status line, not the body.
        EXPECT_STREQ(error.what(), "HTTP/1.1 404 Not Found");
        EXPECT_EQ(error.Body(), "no such page");
    }
    // The code stays readable from the client after the throw.
    EXPECT_EQ(client.ResponseCode(), 404);
}

TEST_F(HttpClientTest, SendReturnsAnErrorStatusWithoutThrowing) {
    HttpClient client;
    const HttpResponse response = client.Send("GET", Url("/missing"));
    EXPECT_EQ(response.Code, 404);
    EXPECT_EQ(response.Body, "no such page");
    EXPECT_EQ(response.ContentType, "text/plain");
}

TEST_F(HttpClientTest, RedirectsAreNotFollowedUnlessAskedFor) {
    HttpClient client;
    try {
        client.Get(Url("/moved"));
        FAIL() << "no error";
    } catch (const HttpProtocolError& error) {
        // Without HandleRedirects a 302 is an error status like any other, and its body is kept.
        EXPECT_EQ(error.Code(), 302);
        EXPECT_EQ(error.Body(), "see elsewhere");
    }

    client.Settings().HandleRedirects = true;
    EXPECT_EQ(client.Get(Url("/moved")), "hello");
    EXPECT_EQ(client.ResponseCode(), 200);
    // The response's Url is the final address after the redirect was followed, not the one asked
    // for.
    EXPECT_EQ(client.Send("GET", Url("/moved")).Url, Url("/text"));
}

TEST_F(HttpClientTest, ARedirectNeverLeavesHttp) {
    HttpClient client;
    client.Settings().HandleRedirects = true;
    EXPECT_THROW(client.Get(Url("/to-file")), HttpError);
}

// The failures read in Chinese, as the window does; the library's words follow in brackets.
std::string FailureOf(const std::function<void()>& request) {
    // Returns what() of any HttpError the call throws, or "no failure" if it returns; other
    // exception types pass through.
    try {
        request();
    } catch (const HttpError& error) {
        return error.what();
    }
    return "no failure";
}

TEST_F(HttpClientTest, OnlyHttpAddressesAreServed) {
    HttpClient client;
    // A non-http scheme, text that is no address at all, and a bare query string all give the same
    // message.
    for (const char* address : {"file:///etc/hostname", "not an address", "act=keep&session_id=1"})
        EXPECT_EQ(FailureOf([&] { client.Get(address); }), "地址不是 http 或 https 地址");
}

TEST_F(HttpClientTest, ASilentServerEndsInAReadTimeOut) {
    HttpClient client;
    // 300 ms of silence is far inside the gate's ten-second hold, so the timeout and not the
    // answer ends the request.
    client.Settings().ReadTimeout = 300ms;
    EXPECT_THROW(client.Get(Url("/silent")), HttpTimeoutError);
    EXPECT_EQ(FailureOf([&] { client.Get(Url("/silent")); }), "服务器没有在限定时间内答复。");
}

TEST_F(HttpClientTest, TheReadTimeOutBoundsSilenceNotTheWholeTransfer) {
    HttpClient client;
    // Every piece comes well inside the bound, the whole answer only after it.
    client.Settings().ReadTimeout = 1s;
    // Twelve pieces of "ab" give the 24 characters; the timeout restarts with each piece arriving
    // 100 ms apart.
    EXPECT_EQ(client.Get(Url("/trickle")), "abababababababababababab");
}

// A peer may send a body without end: reading stops at the bound, whether the answer announces its
// size or not; a body of the bound's size is read whole.
TEST_F(HttpClientTest, TheAnswerIsReadUpToItsBoundAndNoFurther) {
    // A bound of 1 MiB; the cases below sit exactly on it, one byte over it with the length
    // announced, and with no length and no end.
    constexpr std::size_t kBound = 1 << 20;
    struct BoundCase {
        std::string path;
        bool read;
    };
    const BoundCase cases[] = {{"/sized?bytes=" + std::to_string(kBound), true},
                               {"/sized?bytes=" + std::to_string(kBound + 1), false},
                               {"/endless", false}};
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.path);
        HttpClient client;
        client.Settings().MaxAnswerBytes = kBound;
        // A long read timeout, so a slow transfer ends by the size bound and is not misreported as
        // a timeout.
        client.Settings().ReadTimeout = 10s;
        if (c.read) {
            EXPECT_EQ(client.Get(Url(c.path)).size(), kBound);
        } else {
            EXPECT_THROW(client.Get(Url(c.path)), HttpAnswerTooLargeError);
        }
    }
    HttpClient unbounded;
    // A client left alone carries the default bound, and the endless body still stops with the
    // same error.
    EXPECT_EQ(unbounded.Settings().MaxAnswerBytes, kDefaultMaxAnswerBytes);
    EXPECT_THROW(unbounded.Get(Url("/endless")), HttpAnswerTooLargeError);
}

TEST_F(HttpClientTest, AnAbandonedRequestEndsWithoutWaitingForTheServer) {
    // Shared between the client's settings and the thread below, which flips it while Get is
    // blocked.
    auto abandon = std::make_shared<std::atomic<bool>>(false);
    HttpClient client;
    client.Settings().Abandon = abandon;
    std::thread giveUp([&] {
        // 200 ms into the request, well before the gate's ten-second bound could end the wait on
        // its own.
        std::this_thread::sleep_for(200ms);
        abandon->store(true);
    });
    // The server stays silent for ten seconds unless the request is given up.
    EXPECT_THROW(client.Get(Url("/silent")), HttpError);
    giveUp.join();
    // Lets the held handler finish, so the server is free for the next request.
    silentServerRelease_.Open();
    // The flag must be cleared again, or the next request on the same client would be given up
    // too.
    abandon->store(false);
    EXPECT_EQ(client.Get(Url("/text")), "hello");
}

TEST_F(HttpClientTest, UnsafeBytesInTheAddressArriveEncoded) {
    HttpClient client;
    // A route added after Start still serves.
    server_.Server().Get("/keep", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("kept", "text/plain");
    });
    // The query holds CR LF and blanks that, sent raw, would end the request line and start a
    // header line of their own.
    EXPECT_EQ(client.Get(Url("/keep?id=0\r\nX-Injected: 1")), "kept");
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The bytes arrive percent-encoded in the target, and the recorded headers below hold no
    // X-Injected.
    EXPECT_EQ(requests[0].target, "/keep?id=0%0D%0AX-Injected:%201");
    EXPECT_EQ(requests[0].Header("X-Injected"), "");
}

TEST_F(HttpClientTest, ClientsOnManyThreadsRunAtOnce) {
    std::atomic<int> successes = 0;
    std::vector<std::thread> threads;
    // Eight threads, each with its own client, run five Gets apiece: 8 × 5 = 40 successes
    // expected.
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            HttpClient client;
            for (int j = 0; j < 5; ++j)
                if (client.Get(Url("/text")) == "hello")
                    ++successes;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(successes, 40);
}

TEST(HttpClientWithoutServer, AServerThatIsGoneIsAConnectionError) {
    int port;
    {
        LocalHttpServer server;
        // The server is started and destroyed inside this block, leaving its port with nothing
        // listening.
        server.Start();
        port = server.Port();
    }
    HttpClient client;
    EXPECT_THROW(client.Get("http://127.0.0.1:" + std::to_string(port) + "/"), HttpConnectionError);
    // With no answer at all, the response code is 0.
    EXPECT_EQ(client.ResponseCode(), 0);
    const std::string message =
        FailureOf([&] { client.Get("http://127.0.0.1:" + std::to_string(port) + "/"); });
    // The message begins with a fixed Chinese prefix and names the port that could not be reached.
    EXPECT_TRUE(message.starts_with("连不上服务器（")) << message;
    EXPECT_NE(message.find(std::to_string(port)), std::string::npos) << message;
}

TEST(EscapeUnsafeUrlBytes, EncodesOnlyWhatCannotTravelInARequestLine) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"http://h/p?a=1&b=%41+c", "http://h/p?a=1&b=%41+c"},
        {"a b", "a%20b"},
        {"0\n", "0%0A"},
        {"\t\x7f", "%09%7F"},
        {"\xd6\xd0", "%D6%D0"},
        {"", ""},
    };
    // Existing percent escapes, '+', '&' and '=' pass through; blanks, control bytes, 0x7F and
    // bytes above it become uppercase %XX; an empty input stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(EscapeUnsafeUrlBytes(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace zudu::net
