#pragma once

// The common part of the fake translation services: a real HTTP server on 127.0.0.1 that answers
// as the test tells it (a good answer, busy with Retry-After, slow, cut off), the requests it got
// with their bodies, and the "translations" it knows.

#include <openssl/evp.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tests/platform/net/support/local_http_server.h"

namespace zudu::testing {

enum class FakeMode {
    Good,
    BusyOnce,      // 429 with "Retry-After: 1" once, then good answers
    Busy,          // 429 with "Retry-After: 1" every time
    BusyLong,      // 429 with a Retry-After far beyond any engine's time-out
    Unavailable,   // 503 without Retry-After
    Slow,          // holds the answer until the test ends
    Cut,           // promises a longer body than it sends, then closes the connection
    SlowSidePath,  // a side path (a language list) holds its answer until the test ends
    Endless,       // sends a body that never ends, as fast as the client takes it
};

struct ReceivedRequest {
    std::string method;
    std::string path;
    httplib::Params params;  // the address's query and a form body's fields
    httplib::Headers headers;
    std::string body;
};

class FakeService {
  public:
    FakeService();
    ~FakeService();

    std::string BaseUrl() const { return server_.BaseUrl(); }
    void SetMode(FakeMode mode) { mode_ = mode; }

    // Registers a handler whose good answer `answer` makes; the mode decides whether the client
    // gets it (unless `modeApplies` is false: a side path such as a language list always
    // answers). The handler checks the request as the service does and may answer an error.
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    void Post(const std::string& path, Handler answer);
    void Get(const std::string& path, Handler answer, bool modeApplies = true);
    void Start() { server_.Start(); }

    std::vector<ReceivedRequest> Requests() const;
    // The requests to one path.
    std::vector<ReceivedRequest> Requests(const std::string& path) const;

  private:
    Handler Wrapped(Handler answer, bool modeApplies);

    LocalHttpServer server_;
    std::atomic<FakeMode> mode_{FakeMode::Good};
    std::atomic<int> busyAnswers_{0};
    Gate slowRelease_;
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
};

// What the fakes translate: a few words the tests look for, anything else as "[<target>] text".
std::string FakeTranslation(const std::string& text, const std::string& target);

// The digest of `bytes` in lower-case hexadecimal, as the services sign with.
std::string HexDigest(const EVP_MD* algorithm, const std::string& bytes);

// JSON text of `body` as the answer.
void AnswerJson(httplib::Response& response, const std::string& body, int status = 200);

}  // namespace zudu::testing
