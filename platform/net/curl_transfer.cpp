#include "platform/net/curl_transfer.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string_view>

#include "platform/net/ascii_case.h"
#include "platform/net/http_errors.h"
#include "platform/net/url_escape.h"

namespace zudu::net {

namespace {

using Clock = std::chrono::steady_clock;

// How long one wait for the sockets may last before the time-outs are looked at again.
constexpr std::chrono::milliseconds kPollSlice{50};

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What the callbacks of one transfer share with the loop that drives it.
struct TransferState {
    HttpResponse response;
    bool connected = false;
    Clock::time_point lastActivity = Clock::now();
    curl_off_t lastUploaded = 0;
    std::size_t maxBodyBytes = 0;  // no limit when zero
    bool bodyTooLarge = false;

    void NoteActivity() { lastActivity = Clock::now(); }
};

std::string_view TrimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    state.NoteActivity();
    const std::string_view line = TrimLineEnd(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) {
        // Each answer of a redirect chain (or after an interim answer) starts over; only the
        // last one counts.
        state.response.StatusLine = std::string(line);
        state.response.ContentType.clear();
        state.response.Body.clear();
        state.response.Headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        state.response.Headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        if (StartsWithNoCase(line, "content-type:"))
            state.response.ContentType = std::string(value);
    }
    return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    state.NoteActivity();
    const std::size_t bytes = size * count;
    if (state.maxBodyBytes != 0 && state.response.Body.size() + bytes > state.maxBodyBytes) {
        // Anything but the full count ends the transfer with a write error.
        state.bodyTooLarge = true;
        return 0;
    }
    state.response.Body.append(data, bytes);
    return bytes;
}

// Sending counts as a sign of life too, so that a long upload is not taken for a silent peer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto& state = *static_cast<TransferState*>(user);
    if (uploaded != state.lastUploaded) {
        state.lastUploaded = uploaded;
        state.NoteActivity();
    }
    return 0;
}

// Called once the connection stands, just before the request goes out: the read time-out runs
// from here.
int OnConnected(void* user, char*, char*, int, int) {
    auto& state = *static_cast<TransferState*>(user);
    state.connected = true;
    state.NoteActivity();
    return CURL_PREREQFUNC_OK;
}

// What went wrong in the program's language, then the library's own words, which name the
// address, the port or the time waited.
std::string DescribeFailure(CURLcode code, const char* detail) {
    const char* what = "网络请求失败";
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            what = "找不到服务器";
            break;
        case CURLE_COULDNT_CONNECT:
            what = "连不上服务器";
            break;
        case CURLE_OPERATION_TIMEDOUT:
            what = "服务器没有在限定时间内答复";
            break;
        case CURLE_PARTIAL_FILE:
            what = "服务器的答复没有传完";
            break;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            what = "与服务器的连接中断";
            break;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            what = "地址无效";
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            what = "服务器转向的次数太多";
            break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
            what = "无法与服务器建立安全连接";
            break;
        default:
            break;
    }
    return std::string(what) + "（" + (detail[0] != '\0' ? detail : curl_easy_strerror(code)) +
           "）";
}

[[noreturn]] void ThrowTooLarge(std::size_t maxBodyBytes) {
    throw HttpAnswerTooLargeError("服务器的答复超过了 " + std::to_string(maxBodyBytes >> 10) +
                                  " KB，已停止读取。");
}

[[noreturn]] void ThrowFailure(CURLcode code, const char* detail) {
    const std::string message = DescribeFailure(code, detail);
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            throw HttpTimeoutError(message);
        case CURLE_PARTIAL_FILE:
            throw HttpIncompleteAnswerError(message);
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_TOO_MANY_REDIRECTS:
            throw HttpError(message);
        default:
            throw HttpConnectionError(message);
    }
}

std::unique_ptr<curl_slist, HeaderListDeleter> BuildHeaders(const HttpSettings& settings,
                                                            const TransferRequest& request) {
    curl_slist* list = nullptr;
    const auto add = [&list](const std::string& line) {
        if (curl_slist* grown = curl_slist_append(list, line.c_str()))
            list = grown;
    };
    if (!settings.ContentEncoding.empty())
        add("Content-Encoding: " + settings.ContentEncoding);
    if (!settings.AcceptEncoding.empty())
        add("Accept-Encoding: " + settings.AcceptEncoding);
    if (request.Body != nullptr) {
        if (!request.ContentType.empty())
            add("Content-Type: " + request.ContentType);
        add("Expect:");  // send the body at once, as a plain client does
    }
    for (const auto& [name, value] : settings.CustomHeaders)
        add(name + ": " + value);
    return std::unique_ptr<curl_slist, HeaderListDeleter>(list);
}

void Configure(CURL* easy, const HttpSettings& settings, const TransferRequest& request,
               const std::string& url, curl_slist* headers, TransferState& state,
               char* errorBuffer) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    // Like TIdHTTP, no proxy unless asked for: then libcurl reads the environment's.
    if (!settings.UseEnvironmentProxy)
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, settings.HandleRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(settings.RedirectMaximum));
    if (!settings.UserAgent.empty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.UserAgent.c_str());
    if (settings.ConnectTimeout.count() > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(settings.ConnectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // An answer that announces a larger body is refused before any of it is read.
    if (settings.MaxAnswerBytes != 0)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(settings.MaxAnswerBytes));
    if (request.Body != nullptr) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.Body->size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.Body->data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (request.Method != "GET" && request.Method != "POST")
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, OnConnected);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &state);
}

bool ReadTimedOut(const HttpSettings& settings, const TransferState& state) {
    return settings.ReadTimeout.count() > 0 && state.connected &&
           Clock::now() - state.lastActivity > settings.ReadTimeout;
}

bool TotalTimedOut(const HttpSettings& settings, Clock::time_point started) {
    return settings.TotalTimeout.count() > 0 && Clock::now() - started > settings.TotalTimeout;
}

// Drives the transfer to its end and returns curl's verdict; throws on a read time-out.
CURLcode Drive(CURLM* multi, const HttpSettings& settings, const TransferState& state) {
    const Clock::time_point started = Clock::now();
    int running = 1;
    while (true) {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            return CURLE_FAILED_INIT;
        if (running == 0)
            break;
        if (settings.Abandon && settings.Abandon->load())
            throw HttpError("请求已放弃。");
        if (ReadTimedOut(settings, state))
            throw HttpTimeoutError("服务器没有在限定时间内答复。");
        if (TotalTimedOut(settings, started))
            throw HttpTimeoutError("请求超过了限定的时间，已放弃。");
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(kPollSlice.count()), nullptr);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE)
            return message->data.result;
    }
    return CURLE_FAILED_INIT;
}

}  // namespace

HttpResponse RunCurlTransfer(const HttpSettings& settings, const TransferRequest& request) {
    InitCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi)
        throw HttpError("无法建立网络请求。");

    const std::string url = EscapeUnsafeUrlBytes(request.Url);
    const auto headers = BuildHeaders(settings, request);
    TransferState state;
    state.maxBodyBytes = settings.MaxAnswerBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Configure(easy.get(), settings, request, url, headers.get(), state, errorBuffer);

    curl_multi_add_handle(multi.get(), easy.get());
    CURLcode result;
    try {
        result = Drive(multi.get(), settings, state);
    } catch (...) {
        curl_multi_remove_handle(multi.get(), easy.get());
        throw;
    }
    curl_multi_remove_handle(multi.get(), easy.get());
    if (state.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED)
        ThrowTooLarge(settings.MaxAnswerBytes);
    if (result != CURLE_OK)
        ThrowFailure(result, errorBuffer);

    long code = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &code);
    state.response.Code = static_cast<int>(code);
    char* effectiveUrl = nullptr;
    curl_easy_getinfo(easy.get(), CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    if (effectiveUrl != nullptr)
        state.response.Url = effectiveUrl;
    return std::move(state.response);
}

}  // namespace zudu::net
