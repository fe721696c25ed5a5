#include "ui/login/web_service_ex.h"

#include <exception>

#include "platform/net/http_client.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"

namespace zudu::ui {

TWebServiceEx::TWebServiceEx(std::u16string url, LoginRequestLimits limits)
    : requestUrl_(std::move(url)), limits_(limits) {}

TWebServiceEx::~TWebServiceEx() {
    Abandon();
    if (thread_.joinable())
        thread_.join();
}

void TWebServiceEx::Start() {
    thread_ = std::thread([this] { Execute(); });
}

void TWebServiceEx::Abandon() {
    abandon_->store(true);
}

void TWebServiceEx::Execute() {
    reply_ = Request(requestUrl_, limits_, abandon_);
    terminated_.store(true, std::memory_order_release);
    if (onTerminated_)
        onTerminated_();
}

std::u16string TWebServiceEx::Request(const std::u16string& url, const LoginRequestLimits& limits,
                                      std::shared_ptr<const std::atomic<bool>> abandon) {
    try {
        net::HttpSettings settings;
        settings.ConnectTimeout = limits.Connect;
        settings.ReadTimeout = limits.Read;
        settings.TotalTimeout = limits.Total;
        settings.CustomHeaders.emplace_back("Cache-control", "no-cache");
        settings.Abandon = std::move(abandon);
        net::HttpClient client(std::move(settings));
        return text::DecodeUtf8(
            client.Post(text::WideToAnsi(url), std::string(), "application/x-www-form-urlencoded"));
    } catch (const std::exception&) {
        // The address carries the password: the failure is not reported anywhere.
        return {};
    }
}

}  // namespace zudu::ui
