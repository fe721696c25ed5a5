#include "lookup/web_result.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "lookup/post_full.h"
#include "platform/ini/ini_file.h"
#include "platform/net/busy_answer.h"
#include "platform/net/html_element_text.h"
#include "platform/net/http_client.h"
#include "platform/text/code_page.h"
#include "platform/text/error_text.h"
#include "platform/text/utf8.h"
#include "platform/win/program_folder.h"

namespace zudu {
namespace {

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

// The page, error pages included: a browser shows them and they may hold the element. Only a busy
// service's answer is waited out once or given up on, as the online engines do.
net::HttpResponse FetchPage(const std::string& address, std::chrono::milliseconds timeout) {
    net::HttpSettings browser;
    browser.HandleRedirects = true;  // a browser follows them
    return net::CallServer(timeout, browser,
                           [&](net::HttpClient& client) { return client.Send("GET", address); });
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
    } catch (const net::ServerStillBusy& busy) {
        text = std::u16string(kEngineErrorAnswer) + u": 翻译服务器繁忙 " + text::ErrorText(busy);
    } catch (const net::ServerCallError& failure) {
        text = std::u16string(kEngineErrorAnswer) + u": " + text::ErrorText(failure);
    } catch (...) {
        // A page the reader cannot make sense of holds no answer.
    }
}

std::chrono::milliseconds ConfiguredScrapeTimeout() {
    const auto configured =
        ini::IniFile(win::ProgramFile("config.ini"))
            .ReadInteger(u"TransYahoo", u"Timeout",
                         static_cast<std::int32_t>(net::kDefaultServerWait.count()));
    return configured > 0 ? std::chrono::milliseconds(configured) : net::kDefaultServerWait;
}

}  // namespace zudu
