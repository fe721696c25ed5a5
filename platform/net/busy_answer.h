#pragma once

// How the program's clients of translation servers treat an answer that is not the one asked
// for: a busy answer (429 or a 5xx status) is waited out once when its Retry-After fits into the
// time left, and a failed call is told in the words of the program's error answers. Also the
// bounds the clients share.

#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/net/http_client.h"
#include "platform/net/http_errors.h"

namespace zudu::net {

// Far above any answer of a translation or dictionary server and any page of an engine; a peer
// that sends more is cut off there.
inline constexpr std::size_t kMaxServerAnswerBytes = std::size_t{8} << 20;

// How long a call to a translation server may take in all, a wait the server asks for included,
// when the settings give no time-out: below the full-text walk's ten seconds, so that the walk
// sees an error answer rather than nothing.
inline constexpr std::chrono::milliseconds kDefaultServerWait{8000};

bool IsBusyStatus(int status);

// The answer's status line ("HTTP/1.1 429 Too Many Requests"), else "HTTP " and its code.
std::string StatusText(const HttpResponse& response);

// Calls `send` with the time left of `timeout` (at least a millisecond). A busy answer is asked
// for once more, after its Retry-After, when that ends before the time is up. The last answer is
// returned, busy or not.
HttpResponse SendWaitingOutBusy(std::chrono::milliseconds timeout,
                                const std::function<HttpResponse(std::chrono::milliseconds)>& send);

// A call of CallServer that brought no answer to use; what() is the reason in the words of the
// program's error answers ("翻译服务器超时未回答", …).
class ServerCallError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The server was still busy at the end of CallServer; what() is its last answer's StatusText.
class ServerStillBusy : public ServerCallError {
  public:
    using ServerCallError::ServerCallError;
};

// Sends with `send` as SendWaitingOutBusy does, each try through a client of `settings` bounded by
// the time left (in all, and in connecting when `settings` gives no shorter time-out) and by
// kMaxServerAnswerBytes. No answer (HttpError): ServerCallError; the last answer busy:
// ServerStillBusy.
HttpResponse CallServer(std::chrono::milliseconds timeout, const HttpSettings& settings,
                        const std::function<HttpResponse(HttpClient&)>& send);

}  // namespace zudu::net
