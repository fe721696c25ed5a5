#include "lookup/web_result.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/net/html_element_text.h"
#include "platform/net/http_client.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"

namespace zudu {
namespace {

std::string Lowercase(std::string value) {
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value;
}

// Pages of the Chinese engines come in GBK as often as in UTF-8; the parser reads UTF-8.
std::string PageAsUtf8(const net::HttpResponse& response) {
    const std::string contentType = Lowercase(response.ContentType);
    const bool chineseCodePage = contentType.find("charset=gb") != std::string::npos;
    if (!chineseCodePage)
        return response.Body;
    return text::ToUtf8(text::AnsiToWide(response.Body));
}

}  // namespace

void ScrapeWebResult(const std::string& address, std::u16string& text,
                     std::chrono::milliseconds waitBound) {
    text.clear();
    try {
        net::HttpSettings settings;
        settings.ConnectTimeout = waitBound;
        settings.ReadTimeout = waitBound;
        settings.TotalTimeout = 2 * waitBound;
        settings.HandleRedirects = true;  // a browser follows them
        net::HttpClient browser(settings);
        // Error pages are pages too: a browser shows them and they may hold the element.
        const net::HttpResponse response = browser.Send("GET", address);
        const std::optional<std::string> result =
            net::HtmlElementTextById(PageAsUtf8(response), "result");
        if (result)
            text = text::FromUtf8(*result);
    } catch (...) {
        // Whatever goes wrong with the page, the answer is simply not there.
    }
}

}  // namespace zudu
