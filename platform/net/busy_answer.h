#pragma once

// How the program's clients of translation servers treat an answer that is not the one asked
// for: a busy answer (429 or a 5xx status) is waited out once when its Retry-After fits into the
// time left, and a failed call is told in the words of the program's error answers.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/net/http_client.h"
#include "platform/net/http_errors.h"

namespace zudu::net {

bool IsBusyStatus(int status);

// The answer's status line ("HTTP/1.1 429 Too Many Requests"), else "HTTP " and its code.
std::string StatusText(const HttpResponse& response);

// Calls `send` with the time left of `timeout` (at least a millisecond). A busy answer is asked
// for once more, after its Retry-After, when that ends before the time is up. The last answer is
// returned, busy or not.
HttpResponse SendWaitingOutBusy(std::chrono::milliseconds timeout,
                                const std::function<HttpResponse(std::chrono::milliseconds)>& send);

// Why a call to a translation server failed, for an error answer; `maxAnswerBytes` is the limit
// an answer that was too large went over.
std::string ServerFailureReason(const HttpError& error, std::size_t maxAnswerBytes);

}  // namespace zudu::net
