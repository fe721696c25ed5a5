#pragma once

// How close a memory's segment is to the text looked up, as translators know it from their
// tools: 100 for the same text, less by the share of characters that must change.

#include <string_view>

namespace zudu::vesk {

// 0 to 100: 100 × (1 − edit distance ÷ length of the longer text), on folded texts.
int MatchRate(std::u16string_view foldedQuery, std::u16string_view foldedSegment);

}  // namespace zudu::vesk
