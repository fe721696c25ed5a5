#pragma once

// One call of an online translation service: its address and time-outs from the engine's section
// of "config.ini", and the request sent within them. Proxies come from the usual environment
// variables (https_proxy, no_proxy, ...), certificates are verified.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/busy_answer.h"
#include "platform/net/http_client.h"
#include "plugins/support/plugin_folder.h"

namespace zudu::plugin::web {

struct ServiceSettings {
    std::string url;
    std::chrono::milliseconds connectTimeout{4000};
    // The whole call, a wait asked for by the service included.
    std::chrono::milliseconds timeout = net::kDefaultServerWait;
};

// Keys "Url" (`defaultUrl` when missing), "ConnectTimeout" and "Timeout" (milliseconds).
ServiceSettings ReadServiceSettings(const EngineSettings& settings, std::u16string_view defaultUrl);

// A key, secret or address the engine cannot work without (UTF-8): when it is missing or empty,
// the error that says which setting to fill in, raised before anything is sent.
std::string RequiredSetting(const EngineSettings& settings, std::u16string_view section,
                            std::u16string_view key);

struct ServiceRequest {
    std::string method = "POST";
    std::string url;
    std::string body;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
};

// Sends the request and returns the service's answer unless it is 429 or a 5xx status. Such an
// answer is waited out once when its Retry-After fits into the time left; otherwise, or when the
// second answer is busy too, ServiceBusyError. No answer at all: TranslationError.
net::HttpResponse CallService(const ServiceSettings& settings, const ServiceRequest& request);

// The same, with each try's request made anew by `makeRequest`: a service that refuses a request
// it has seen before (its salt and time signed) gets a fresh one after a busy answer.
net::HttpResponse CallService(const ServiceSettings& settings,
                              const std::function<ServiceRequest()>& makeRequest);

// The answer's status line ("HTTP/1.1 429 Too Many Requests").
using net::StatusText;

// Every byte but letters, digits and "-._~" percent-encoded (UTF-8 text in, ASCII out).
std::string PercentEncoded(std::string_view value);

// "name=value&..." with both sides percent-encoded as an HTML form sends them (UTF-8 bytes).
std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields);

// The fields posted to the service's address as an HTML form, as most services take them.
ServiceRequest FormRequest(const ServiceSettings& service,
                           const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace zudu::plugin::web
