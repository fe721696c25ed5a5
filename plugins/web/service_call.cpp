#include "plugins/web/service_call.h"

#include <curl/curl.h>

#include <thread>

#include "platform/net/retry_after.h"
#include "platform/text/utf8.h"
#include "plugins/web/translation_error.h"

namespace zudu::plugin::web {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Far above any translation a service sends back; a peer that sends more is cut off there.
constexpr std::size_t kMaxAnswerBytes = std::size_t{8} << 20;

bool IsBusy(int status) {
    return status == 429 || (status >= 500 && status <= 599);
}

net::HttpResponse SendOnce(const ServiceSettings& settings, const ServiceRequest& request,
                           milliseconds timeLeft) {
    net::HttpSettings http;
    http.UserAgent = "Lorvane";
    http.ConnectTimeout = std::min(settings.connectTimeout, timeLeft);
    http.TotalTimeout = timeLeft;
    http.UseEnvironmentProxy = true;
    http.MaxAnswerBytes = kMaxAnswerBytes;
    http.CustomHeaders = request.headers;
    net::HttpClient client(std::move(http));
    try {
        const bool hasBody = request.method != "GET";
        return client.Send(request.method, request.url, hasBody ? &request.body : nullptr,
                           request.contentType);
    } catch (const net::HttpTimeoutError&) {
        throw TranslationError("翻译服务器超时未回答");
    } catch (const net::HttpIncompleteAnswerError&) {
        throw TranslationError("翻译服务器的回答不完整: 连接在回答中途断开");
    } catch (const net::HttpAnswerTooLargeError&) {
        throw TranslationError("翻译服务器的回答超过 " + std::to_string(kMaxAnswerBytes >> 20) +
                               " MB，已停止接收");
    } catch (const net::HttpError& error) {
        throw TranslationError(std::string("无法连接翻译服务器: ") + error.what());
    }
}

}  // namespace

ServiceSettings ReadServiceSettings(const EngineSettings& settings,
                                    std::u16string_view defaultUrl) {
    ServiceSettings service;
    service.url = text::ToUtf8(settings.String(u"Url", defaultUrl));
    service.connectTimeout = settings.Milliseconds(u"ConnectTimeout", service.connectTimeout);
    service.timeout = settings.Milliseconds(u"Timeout", service.timeout);
    return service;
}

std::string RequiredSetting(const EngineSettings& settings, std::u16string_view section,
                            std::u16string_view key) {
    std::string value = text::ToUtf8(settings.String(key, u""));
    if (value.empty())
        throw MissingSetting(section, key);
    return value;
}

net::HttpResponse CallService(const ServiceSettings& settings, const ServiceRequest& request) {
    const Clock::time_point deadline = Clock::now() + settings.timeout;
    const auto timeLeft = [deadline] {
        return std::max(std::chrono::duration_cast<milliseconds>(deadline - Clock::now()),
                        milliseconds(1));
    };

    net::HttpResponse response = SendOnce(settings, request, timeLeft());
    if (!IsBusy(response.Code))
        return response;
    const auto delay = net::RetryAfterDelay(response.Header("Retry-After"));
    if (delay && Clock::now() + *delay < deadline) {
        std::this_thread::sleep_for(*delay);
        response = SendOnce(settings, request, timeLeft());
        if (!IsBusy(response.Code))
            return response;
    }
    throw ServiceBusyError(StatusText(response));
}

std::string StatusText(const net::HttpResponse& response) {
    return response.StatusLine.empty() ? "HTTP " + std::to_string(response.Code)
                                       : response.StatusLine;
}

std::string PercentEncoded(std::string_view value) {
    char* escaped = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
    if (escaped == nullptr)
        throw std::bad_alloc();
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty())
            body += '&';
        body += PercentEncoded(name) + '=' + PercentEncoded(value);
    }
    return body;
}

}  // namespace zudu::plugin::web
