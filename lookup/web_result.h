#pragma once

// Reading the answer of an engine whose result is a web page (the Yahoo engine answers with the
// address of a page that holds the translation in its element "result").

#include <chrono>
#include <string>

#include "platform/net/busy_answer.h"

namespace zudu {

// Fetches the page at `address` (8-bit text) as the online engines call their services and
// leaves in `text` the text of its element with the id "result", empty when the page has none.
// When the page cannot be had, `text` is the error answer the online engines give
// ("翻译时发生错误: " and the reason): no connection, no full answer within `timeout`, an answer
// cut short, or a busy service (429, 5xx) still busy after the one wait its Retry-After asks for
// within the time. Never throws.
void ScrapeWebResult(const std::string& address, std::u16string& text,
                     std::chrono::milliseconds timeout = net::kDefaultServerWait);

// The "Timeout" (milliseconds) of the page engine's section "TransYahoo" of "config.ini" in the
// program folder; as long as the online engines wait by default when it is missing or not
// positive.
std::chrono::milliseconds ConfiguredScrapeTimeout();

}  // namespace zudu
