#include "plugins/web/service_call.h"

#include <curl/curl.h>

#include "platform/net/busy_answer.h"
#include "platform/text/utf8.h"
#include "plugins/web/translation_error.h"

namespace zudu::plugin::web {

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
    return CallService(settings, [&request] { return request; });
}

net::HttpResponse CallService(const ServiceSettings& settings,
                              const std::function<ServiceRequest()>& makeRequest) {
    net::HttpSettings http;
    http.UserAgent = "Lorvane";
    http.ConnectTimeout = settings.connectTimeout;
    http.UseEnvironmentProxy = true;
    try {
        return net::CallServer(settings.timeout, http, [&](net::HttpClient& client) {
            const ServiceRequest request = makeRequest();
            client.Settings().CustomHeaders = request.headers;
            const bool hasBody = request.method != "GET";
            return client.Send(request.method, request.url, hasBody ? &request.body : nullptr,
                               request.contentType);
        });
    } catch (const net::ServerStillBusy& busy) {
        throw ServiceBusyError(busy.what());
    } catch (const net::ServerCallError& failure) {
        throw TranslationError(failure.what());
    }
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

ServiceRequest FormRequest(const ServiceSettings& service,
                           const std::vector<std::pair<std::string, std::string>>& fields) {
    ServiceRequest request;
    request.url = service.url;
    request.contentType = "application/x-www-form-urlencoded";
    request.body = FormBody(fields);
    return request;
}

}  // namespace zudu::plugin::web
