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

#include <string>
#include <utility>

#include "platform/net/http_errors.h"
#include "platform/net/http_types.h"

namespace zudu::net {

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
