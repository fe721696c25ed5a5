#pragma once

// The "Retry-After" header of a busy answer (429, 503): either a number of seconds or an HTTP
// date. How long to wait from `now`; nothing when the value is neither (or missing).

#include <chrono>
#include <optional>
#include <string_view>

namespace zudu::net {

std::optional<std::chrono::milliseconds> RetryAfterDelay(
    std::string_view value,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace zudu::net
