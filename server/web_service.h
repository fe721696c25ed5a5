#pragma once

// One asynchronous HTTP POST with an empty body whose finished reply goes to a handler. The
// request runs on a thread of its own; the reply is handed to the handler on the thread that
// calls DeliverReply(), so a waiting user-interface thread receives it between the messages it
// lets run. A request that fails, or a reply that cannot be read, reaches the handler as an empty
// text, so a waiting caller always ends.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zudu {

class TWebService {
  public:
    using ResponseHandler = std::function<void(const std::string& replyText)>;

    // The longest a request may take before it counts as failed.
    std::chrono::milliseconds TotalTimeout{std::chrono::seconds(60)};

    TWebService() = default;
    ~TWebService();
    TWebService(const TWebService&) = delete;
    TWebService& operator=(const TWebService&) = delete;

    // Starts the request. A request still under way is waited for first; its reply is dropped.
    void Post(const std::string& url, ResponseHandler handler);

    // Waits at most `wait` for the reply and, when it has come, calls the handler with it.
    // Returns whether the handler ran.
    bool DeliverReply(std::chrono::milliseconds wait);

  private:
    void Join();

    ResponseHandler FOnResponse;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::optional<std::string> reply_;
};

}  // namespace zudu
