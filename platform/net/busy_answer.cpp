#include "platform/net/busy_answer.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/net/retry_after.h"

namespace zudu::net {
namespace {

// Why a call to a translation server failed, for an error answer.
std::string ServerFailureReason(const HttpError& error) {
    if (dynamic_cast<const HttpTimeoutError*>(&error) != nullptr)
        return "翻译服务器超时未回答";
    if (dynamic_cast<const HttpIncompleteAnswerError*>(&error) != nullptr)
        return "翻译服务器的回答不完整: 连接在回答中途断开";
    if (dynamic_cast<const HttpAnswerTooLargeError*>(&error) != nullptr)
        return "翻译服务器的回答超过 " + std::to_string(kMaxServerAnswerBytes >> 20) +
               " MB，已停止接收";
    return std::string("无法连接翻译服务器: ") + error.what();
}

}  // namespace

bool IsBusyStatus(int status) {
    return status == 429 || (status >= 500 && status <= 599);
}

std::string StatusText(const HttpResponse& response) {
    return response.StatusLine.empty() ? "HTTP " + std::to_string(response.Code)
                                       : response.StatusLine;
}

HttpResponse SendWaitingOutBusy(
    std::chrono::milliseconds timeout,
    const std::function<HttpResponse(std::chrono::milliseconds)>& send) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    const Clock::time_point deadline = Clock::now() + timeout;
    const auto timeLeft = [deadline] {
        return std::max(std::chrono::duration_cast<milliseconds>(deadline - Clock::now()),
                        milliseconds(1));
    };
    HttpResponse response = send(timeLeft());
    if (!IsBusyStatus(response.Code))
        return response;
    const auto delay = RetryAfterDelay(response.Header("Retry-After"));
    if (delay && Clock::now() + *delay < deadline) {
        std::this_thread::sleep_for(*delay);
        response = send(timeLeft());
    }
    return response;
}

HttpResponse CallServer(std::chrono::milliseconds timeout, const HttpSettings& settings,
                        const std::function<HttpResponse(HttpClient&)>& send) {
    HttpResponse response = SendWaitingOutBusy(timeout, [&](std::chrono::milliseconds timeLeft) {
        HttpSettings bounded = settings;
        bounded.ConnectTimeout = settings.ConnectTimeout.count() > 0
                                     ? std::min(settings.ConnectTimeout, timeLeft)
                                     : timeLeft;
        bounded.TotalTimeout = timeLeft;
        bounded.MaxAnswerBytes = kMaxServerAnswerBytes;
        HttpClient client(std::move(bounded));
        try {
            return send(client);
        } catch (const HttpError& error) {
            throw ServerCallError(ServerFailureReason(error));
        }
    });
    if (IsBusyStatus(response.Code))
        throw ServerStillBusy(StatusText(response));
    return response;
}

}  // namespace zudu::net
