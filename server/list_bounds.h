#pragma once

// What the document list believes of a server's counts: a reply may claim more hits than any real
// search finds, and a page list made from such a claim would take gigabytes. The list holds the
// count here, and its page row shows a window of page links around the current page, as search
// engines do, however many pages there are.

#include <algorithm>

#include "foundation/text_routines.h"

namespace zudu {

inline constexpr long long kMostListedHits = 1000000;  // 100,000 pages of ten
inline constexpr int kPageLinksShown = 10;

// The pages a list of `hits` shows, the count held as above.
inline int ListedPageCount(long long hits, int perPage) {
    return PageCount(static_cast<int>(std::clamp(hits, 0LL, kMostListedHits)), perPage);
}

}  // namespace zudu
