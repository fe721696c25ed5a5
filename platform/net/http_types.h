#pragma once

// The settings of an HTTP request and the answer it gets, apart from the client (http_client.h,
// which says what each setting means), so that the transfer underneath can share them without
// knowing the client.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zudu::net {

inline constexpr std::size_t kDefaultMaxAnswerBytes = std::size_t{64} << 20;

struct HttpSettings {
    std::string UserAgent;        // the "User-Agent" header; none when empty
    std::string ContentEncoding;  // the "Content-Encoding" header of the request; none when empty
    std::string AcceptEncoding;   // the "Accept-Encoding" header of the request; none when empty
    std::chrono::milliseconds ConnectTimeout{0};
    std::chrono::milliseconds ReadTimeout{0};
    std::chrono::milliseconds TotalTimeout{0};  // the whole request, redirects included
    std::size_t MaxAnswerBytes = kDefaultMaxAnswerBytes;
    bool HandleRedirects = false;
    int RedirectMaximum = 15;
    // The proxy named by the usual environment variables (http_proxy, https_proxy, no_proxy) is
    // used only when this is set; TIdHTTP knows no such variables, so the program's own requests
    // go direct.
    bool UseEnvironmentProxy = false;
    std::vector<std::pair<std::string, std::string>> CustomHeaders;
    // Raised by another thread to give the request up: it then ends within a twentieth of a
    // second with an HttpError, so a caller that no longer wants the answer need not wait for a
    // silent peer.
    std::shared_ptr<const std::atomic<bool>> Abandon;
};

struct HttpResponse {
    int Code = 0;            // e.g. 200
    std::string StatusLine;  // e.g. "HTTP/1.1 200 OK"
    std::string ContentType;
    std::string Url;   // the address that answered, after any redirects
    std::string Body;  // the raw bytes of the body, undecoded
    // The header lines of the answer (after any redirects), names as the server spelled them.
    std::vector<std::pair<std::string, std::string>> Headers;

    // The value of the first header of that name (without regard to case), empty when none.
    std::string Header(std::string_view name) const;
};

}  // namespace zudu::net
