/*
 * Tests RetryAfterDelay, which turns a Retry-After value, either a count of seconds or an HTTP
 * date, into a delay measured from a given instant, or into nullopt.
 */
#include "platform/net/retry_after.h"

#include <gtest/gtest.h>

namespace zudu::net {
namespace {

using namespace std::chrono_literals;

TEST(RetryAfterDelay, SecondsOrAnHttpDate) {
    // Sun, 06 Nov 1994 08:49:37 GMT
    const auto now = std::chrono::system_clock::from_time_t(784111777);
    EXPECT_EQ(RetryAfterDelay("120", now), 120s);
    EXPECT_EQ(RetryAfterDelay(" 0 ", now), 0s);
    // The value fits in 64 bits but is capped at 365 days, whereas the 23-digit value below
    // overflows and is refused.
    EXPECT_EQ(RetryAfterDelay("9000000000000000000", now), std::chrono::hours(365 * 24));
    EXPECT_EQ(RetryAfterDelay("Sun, 06 Nov 1994 08:49:47 GMT", now), 10s);
    // A date before `now` gives zero, never a negative delay.
    EXPECT_EQ(RetryAfterDelay("Sun, 06 Nov 1994 08:49:30 GMT", now), 0s);  // already past
    for (const char* unusable : {"", "soon", "-5", "1.5", "99999999999999999999999"})
        EXPECT_EQ(RetryAfterDelay(unusable, now), std::nullopt) << unusable;
}

}  // namespace
}  // namespace zudu::net
