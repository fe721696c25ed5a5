#include "lookup/web_result.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "lookup/post_full.h"
#include "platform/ini/ini_file.h"
#include "platform/net/html_element_text.h"
#include "platform/net/http_client.h"
#include "platform/net/retry_after.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"
#include "platform/win/program_folder.h"

namespace zudu {
namespace {

// Far above any answer page of the engines; a server that sends more is cut off there.
constexpr std::size_t kMaxPageBytes = std::size_t{8} << 20;

std::string Lowercase(std::string_view value) {
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The code page named after the first "charset=" in `text` (lower case), or nothing.
std::optional<std::string> CharsetIn(std::string_view text) {
    constexpr std::string_view kCharset = "charset=";
    const std::string lower = Lowercase(text);
    std::size_t at = lower.find(kCharset);
    if (at == std::string::npos)
        return std::nullopt;
    at += kCharset.size();
    while (at < lower.size() && (lower[at] == '"' || lower[at] == '\'' || lower[at] == ' '))
        ++at;
    std::size_t end = at;
    while (end < lower.size() && (std::isalnum(static_cast<unsigned char>(lower[end])) ||
                                  lower[end] == '-' || lower[end] == '_')) {
        ++end;
    }
    return lower.substr(at, end - at);
}

// The code page of the page as a browser settles it: the header's, else a declaration in the
// page's first 1024 bytes (<meta charset=...> or its http-equiv form), since many pages of the
// Chinese engines name their code page only there.
std::string DeclaredCharset(const net::HttpResponse& response) {
    constexpr std::size_t kDeclarationScan = 1024;
    if (std::optional<std::string> charset = CharsetIn(response.ContentType))
        return *charset;
    return CharsetIn(std::string_view(response.Body).substr(0, kDeclarationScan)).value_or("");
}

// Pages of the Chinese engines come in GBK as often as in UTF-8; the parser reads UTF-8.
std::string PageAsUtf8(const net::HttpResponse& response) {
    const bool chineseCodePage = DeclaredCharset(response).rfind("gb", 0) == 0;
    if (!chineseCodePage)
        return response.Body;
    return text::ToUtf8(text::AnsiToWide(response.Body));
}

// Why the page could not be had, in the words of the online engines' error answers.
class PageFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

bool IsBusy(int status) {
    return status == 429 || (status >= 500 && status <= 599);
}

net::HttpResponse FetchOnce(const std::string& address, std::chrono::milliseconds timeLeft) {
    net::HttpSettings settings;
    settings.ConnectTimeout = timeLeft;
    settings.TotalTimeout = timeLeft;
    settings.HandleRedirects = true;  // a browser follows them
    settings.MaxAnswerBytes = kMaxPageBytes;
    net::HttpClient browser(settings);
    try {
        // Error pages are pages too: a browser shows them and they may hold the element.
        return browser.Send("GET", address);
    } catch (const net::HttpTimeoutError&) {
        throw PageFailure("翻译服务器超时未回答");
    } catch (const net::HttpIncompleteAnswerError&) {
        throw PageFailure("翻译服务器的回答不完整: 连接在回答中途断开");
    } catch (const net::HttpAnswerTooLargeError&) {
        throw PageFailure("翻译服务器的回答超过 " + std::to_string(kMaxPageBytes >> 20) +
                          " MB，已停止接收");
    } catch (const net::HttpError& error) {
        throw PageFailure(std::string("无法连接翻译服务器: ") + error.what());
    }
}

// The page, a busy answer waited out once when its Retry-After fits into the time.
net::HttpResponse FetchPage(const std::string& address, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    const auto timeLeft = [deadline] {
        return std::max(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
            std::chrono::milliseconds(1));
    };
    net::HttpResponse response = FetchOnce(address, timeLeft());
    if (!IsBusy(response.Code))
        return response;
    const auto delay = net::RetryAfterDelay(response.Header("Retry-After"));
    if (delay && Clock::now() + *delay < deadline) {
        std::this_thread::sleep_for(*delay);
        response = FetchOnce(address, timeLeft());
        if (!IsBusy(response.Code))
            return response;
    }
    const std::string status =
        response.StatusLine.empty() ? "HTTP " + std::to_string(response.Code) : response.StatusLine;
    throw PageFailure("翻译服务器繁忙 " + status);
}

}  // namespace

void ScrapeWebResult(const std::string& address, std::u16string& text,
                     std::chrono::milliseconds timeout) {
    text.clear();
    try {
        const net::HttpResponse response = FetchPage(address, timeout);
        const std::optional<std::string> result =
            net::HtmlElementTextById(PageAsUtf8(response), "result");
        if (result)
            text = text::FromUtf8(*result);
    } catch (const PageFailure& failure) {
        text = std::u16string(kEngineErrorAnswer) + u": " + text::FromUtf8(failure.what());
    } catch (...) {
        // A page the reader cannot make sense of holds no answer.
    }
}

std::chrono::milliseconds ConfiguredScrapeTimeout() {
    const auto configured = ini::IniFile(win::ProgramFile("config.ini"))
                                .ReadInteger(u"TransYahoo", u"Timeout",
                                             static_cast<std::int32_t>(kScrapeWaitBound.count()));
    return configured > 0 ? std::chrono::milliseconds(configured) : kScrapeWaitBound;
}

}  // namespace zudu
