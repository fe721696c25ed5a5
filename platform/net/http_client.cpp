#include "platform/net/http_client.h"

#include <string_view>

#include "platform/net/ascii_case.h"
#include "platform/net/curl_transfer.h"

namespace zudu::net {

namespace {

// An address without a scheme is refused rather than guessed at: a value pasted into an empty
// base address must not turn into a host name to be looked up.
void RequireHttpScheme(const std::string& url) {
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://"))
        throw HttpError("地址不是 http 或 https 地址");  // the address may hold secrets
}

}  // namespace

std::string HttpClient::Get(const std::string& url) {
    return BodyOfSuccess(Send("GET", url));
}

std::string HttpClient::Post(const std::string& url, const std::string& body,
                             const std::string& contentType) {
    return BodyOfSuccess(Send("POST", url, &body, contentType));
}

HttpResponse HttpClient::Send(const std::string& method, const std::string& url,
                              const std::string* body, const std::string& contentType) {
    lastResponseCode_ = 0;
    RequireHttpScheme(url);
    HttpResponse response = RunCurlTransfer(settings_, {method, url, body, contentType});
    lastResponseCode_ = response.Code;
    return response;
}

std::string HttpClient::BodyOfSuccess(HttpResponse response) const {
    if (response.Code < 200 || response.Code > 299) {
        const std::string statusLine = response.StatusLine.empty()
                                           ? "HTTP status " + std::to_string(response.Code)
                                           : response.StatusLine;
        throw HttpProtocolError(response.Code, statusLine, std::move(response.Body));
    }
    return std::move(response.Body);
}

}  // namespace zudu::net
