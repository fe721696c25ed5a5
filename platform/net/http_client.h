#pragma once

// An HTTP client in the role of Indy's TIdHTTP: blocking GET and POST on the calling thread, with
// the settings the program gives such a client (user agent, encodings, time-outs, redirects).
//
// - A request that does not succeed throws (see http_errors.h): no connection, a time-out, or a
//   status other than 2xx. A redirect is not followed unless HandleRedirects is set, as TIdHTTP
//   does by default, so a 3xx status is then an HttpProtocolError with the status line as message.
// - ReadTimeout bounds every wait for the peer once the connection is made: the request fails when
//   nothing arrives for that long (not a limit on the whole transfer, so a slow but steady download
//   goes on). ConnectTimeout bounds making the connection; TotalTimeout bounds the whole request,
//   for callers that must not be held by a peer that trickles bytes. Zero means no limit of our
//   own.
// - MaxAnswerBytes bounds the body a peer may send (after any content decoding): an answer that
//   says or turns out to be larger ends the request there with HttpAnswerTooLargeError, so an
//   endless or huge body cannot take the program's memory. The default is far above any answer
//   the program asks for; zero means no limit.
// - Only http and https addresses are served, also as redirect targets; an address without a
//   scheme is refused, not guessed at.
// - Bytes in the address that cannot travel in a request line (blanks, control characters, bytes
//   above 0x7F) are sent percent-encoded (url_escape.h).
//
// Thread safety: one client belongs to one thread at a time, but any number of clients may run at
// once on different threads; every request has a transfer of its own.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/http_errors.h"

namespace zudu::net {

inline constexpr std::size_t kDefaultMaxAnswerBytes = std::size_t{64} << 20;

struct HttpSettings {
    std::string UserAgent;        // the "User-Agent" header; none when empty
    std::string ContentEncoding;  // the "Content-Encoding" header of the request; none when empty
    std::string AcceptEncoding;   // the "Accept-Encoding" header of the request; none when empty
    std::chrono::milliseconds ConnectTimeout{0};
    std::chrono::milliseconds ReadTimeout{0};
    std::chrono::milliseconds TotalTimeout{0};  // the whole request, redirects included
    std::size_t MaxAnswerBytes = kDefaultMaxAnswerBytes;
    bool HandleRedirects = false;
    int RedirectMaximum = 15;
    // The proxy named by the usual environment variables (http_proxy, https_proxy, no_proxy) is
    // used only when this is set; TIdHTTP knows no such variables, so the program's own requests
    // go direct.
    bool UseEnvironmentProxy = false;
    std::vector<std::pair<std::string, std::string>> CustomHeaders;
    // Raised by another thread to give the request up: it then ends within a twentieth of a
    // second with an HttpError, so a caller that no longer wants the answer need not wait for a
    // silent peer.
    std::shared_ptr<const std::atomic<bool>> Abandon;
};

struct HttpResponse {
    int Code = 0;            // e.g. 200
    std::string StatusLine;  // e.g. "HTTP/1.1 200 OK"
    std::string ContentType;
    std::string Url;   // the address that answered, after any redirects
    std::string Body;  // the raw bytes of the body, undecoded
    // The header lines of the answer (after any redirects), names as the server spelled them.
    std::vector<std::pair<std::string, std::string>> Headers;

    // The value of the first header of that name (without regard to case), empty when none.
    std::string Header(std::string_view name) const;
};

class HttpClient {
  public:
    HttpClient() = default;
    explicit HttpClient(HttpSettings settings) : settings_(std::move(settings)) {}

    HttpSettings& Settings() { return settings_; }
    const HttpSettings& Settings() const { return settings_; }

    // The body of a successful answer.
    std::string Get(const std::string& url);
    std::string Post(const std::string& url, const std::string& body,
                     const std::string& contentType);

    // The whole answer, also for an unsuccessful status: throws only when no answer came.
    HttpResponse Send(const std::string& method, const std::string& url,
                      const std::string* body = nullptr, const std::string& contentType = {});

    // The status code of the last answer, 0 before any (or when the last request got none).
    int ResponseCode() const { return lastResponseCode_; }

  private:
    std::string BodyOfSuccess(HttpResponse response) const;

    HttpSettings settings_;
    int lastResponseCode_ = 0;
};

}  // namespace zudu::net
