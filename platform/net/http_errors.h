#pragma once

// The errors of an HTTP request. Every failure of a request is thrown as one of these, with a
// message a person can read: what went wrong in Chinese, as every text of the window, then in
// brackets the client library's own words where they add something (the address, the time
// waited). Callers that only care that it failed catch HttpError.

#include <stdexcept>
#include <string>

namespace zudu::net {

class HttpError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// No connection, a bad address, a broken transfer.
class HttpConnectionError : public HttpError {
  public:
    using HttpError::HttpError;
};

// The connection was made but the peer sent nothing for longer than the read time-out, or the
// connection could not be made within the connect time-out.
class HttpTimeoutError : public HttpError {
  public:
    using HttpError::HttpError;
};

// A broken transfer of its own kind: the answer began but ended before all of it arrived.
class HttpIncompleteAnswerError : public HttpConnectionError {
  public:
    using HttpConnectionError::HttpConnectionError;
};

// The peer's answer is larger than the request allows (HttpSettings::MaxAnswerBytes); reading
// stopped there.
class HttpAnswerTooLargeError : public HttpError {
  public:
    using HttpError::HttpError;
};

// The server answered with a status that is not a success (and, unless redirects are followed, a
// redirect). The message is the response's status line, e.g. "HTTP/1.1 404 Not Found"; the body is
// kept because servers often explain the error there.
class HttpProtocolError : public HttpError {
  public:
    HttpProtocolError(int code, const std::string& statusLine, std::string body)
        : HttpError(statusLine), code_(code), body_(std::move(body)) {}

    int Code() const { return code_; }
    const std::string& Body() const { return body_; }

  private:
    int code_;
    std::string body_;
};

}  // namespace zudu::net
