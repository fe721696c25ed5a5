#pragma once

// Reading the answer of an engine whose result is a web page (the Yahoo engine answers with the
// address of a page that holds the translation in its element "result").

#include <chrono>
#include <string>

namespace zudu {

// How long the page may keep us waiting: for the connection, and then for each piece of the
// answer. A page that never answers thus ends the wait with empty text instead of holding the
// look-up worker forever; 15 s leaves room for a slow engine without stalling the look-up's later
// steps much longer than an engine's own time-out would. A page that keeps sending a trickle is
// cut off after twice that in all.
inline constexpr std::chrono::milliseconds kScrapeWaitBound{15000};

// Fetches the page at `address` (8-bit text) and leaves the text of its element with the id
// "result" in `text`; `text` is empty when the page has no such element or cannot be fetched.
// Never throws.
void ScrapeWebResult(const std::string& address, std::u16string& text,
                     std::chrono::milliseconds waitBound = kScrapeWaitBound);

}  // namespace zudu
