#include "platform/net/retry_after.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <string>

namespace zudu::net {

std::optional<std::chrono::milliseconds> RetryAfterDelay(
    std::string_view value, std::chrono::system_clock::time_point now) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    if (value.empty())
        return std::nullopt;

    if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        long long seconds = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (error != std::errc() || end != value.data() + value.size())
            return std::nullopt;  // too large to be meant
        // A year stands for any longer wait, which no caller sits out, and keeps the sum with a
        // time point in range.
        constexpr long long kYear = 365LL * 24 * 3600;
        return std::chrono::seconds(std::min(seconds, kYear));
    }

    // libcurl reads the date forms HTTP allows.
    const time_t when = curl_getdate(std::string(value).c_str(), nullptr);
    if (when == -1)
        return std::nullopt;
    const auto delay = std::chrono::system_clock::from_time_t(when) - now;
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(delay),
                    std::chrono::milliseconds(0));
}

}  // namespace zudu::net
