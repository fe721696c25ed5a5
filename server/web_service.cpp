#include "server/web_service.h"

#include "platform/net/http_client.h"

namespace zudu {

TWebService::~TWebService() {
    Join();
}

void TWebService::Join() {
    if (worker_.joinable())
        worker_.join();
    std::lock_guard lock(mutex_);
    reply_.reset();
}

void TWebService::Post(const std::string& url, ResponseHandler handler) {
    Join();
    FOnResponse = std::move(handler);
    try {
        worker_ = std::thread([this, url, timeout = TotalTimeout] {
            std::string text;
            try {
                net::HttpClient client;
                client.Settings().TotalTimeout = timeout;
                const std::string noBody;
                text = client
                           .Send("POST", url, &noBody,
                                 "application/x-www-form-urlencoded; text/javascript; "
                                 "charset=utf-8")
                           .Body;
            } catch (const std::exception&) {
                text.clear();  // a failed request is an empty reply
            }
            std::lock_guard lock(mutex_);
            reply_ = std::move(text);
            arrived_.notify_all();
        });
    } catch (const std::exception&) {
        if (FOnResponse)
            FOnResponse({});
    }
}

bool TWebService::DeliverReply(std::chrono::milliseconds wait) {
    std::string text;
    {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, wait, [this] { return reply_.has_value(); }))
            return false;
        text = std::move(*reply_);
        reply_.reset();
    }
    if (worker_.joinable())
        worker_.join();
    if (FOnResponse)
        FOnResponse(text);
    return true;
}

}  // namespace zudu
