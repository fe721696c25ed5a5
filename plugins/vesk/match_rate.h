#pragma once

// How close a memory's segment is to the text looked up, as translators know it from their
// tools: 100 for the same text, less by the share of characters that must change.

#include <optional>
#include <string_view>

namespace zudu::vesk {

// 0 to 100: 100 × (1 − edit distance ÷ length of the longer text), on folded texts.
int MatchRate(std::u16string_view foldedQuery, std::u16string_view foldedSegment);

// The match rate when it is at least `minimumRate`, otherwise nothing. It costs the query's length
// times the share of characters that may change, not times the segment's whole length, and
// ends as soon as the rate cannot be reached: most segments compared with a long query are
// below the lowest rate shown.
std::optional<int> MatchRateOfAtLeast(std::u16string_view foldedQuery,
                                      std::u16string_view foldedSegment, int minimumRate);

}  // namespace zudu::vesk
