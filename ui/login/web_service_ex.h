#pragma once

// One login request on a thread of its own, so that the dialog that waits for it stays
// responsive. The caller starts it, waits for its end (SetOnTerminated) and then takes the reply;
// a caller that no longer wants the answer abandons it, and the request then ends within a
// twentieth of a second. The destructor abandons a request still running and waits for its thread.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace zudu::ui {

// A server that accepts the connection and never answers must not keep a login waiting for
// ever: these bound one request.
struct LoginRequestLimits {
    std::chrono::milliseconds Connect{10000};
    std::chrono::milliseconds Read{20000};
    std::chrono::milliseconds Total{30000};
};

class TWebServiceEx {
  public:
    explicit TWebServiceEx(std::u16string url, LoginRequestLimits limits = {});
    ~TWebServiceEx();
    TWebServiceEx(const TWebServiceEx&) = delete;
    TWebServiceEx& operator=(const TWebServiceEx&) = delete;

    void Start();
    void Abandon();
    bool Terminated() const { return terminated_.load(std::memory_order_acquire); }
    // Set before Start: called on the request's thread once Terminated() reads true.
    void SetOnTerminated(std::function<void()> handler) { onTerminated_ = std::move(handler); }
    // The reply text, empty after a failure; read it once Terminated() is true.
    const std::u16string& Reply() const { return reply_; }

    // An HTTP POST with an empty form and "Cache-control: no-cache"; the body decoded from UTF-8
    // whatever charset the server names. Any failure gives an empty reply.
    static std::u16string Request(const std::u16string& url, const LoginRequestLimits& limits,
                                  std::shared_ptr<const std::atomic<bool>> abandon = nullptr);

  private:
    void Execute();

    std::u16string requestUrl_;
    LoginRequestLimits limits_;
    std::u16string reply_;
    std::shared_ptr<std::atomic<bool>> abandon_ = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> terminated_{false};
    std::function<void()> onTerminated_;
    std::thread thread_;
};

}  // namespace zudu::ui
