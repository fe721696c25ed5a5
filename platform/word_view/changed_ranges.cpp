#include "platform/word_view/changed_ranges.h"

#include <algorithm>

namespace zudu::word_view {

void ChangedRanges::Add(std::size_t start, std::size_t oldEnd, std::size_t newEnd) {
    Range added{start, newEnd};
    std::vector<Range> result;
    result.reserve(ranges_.size() + 1);
    for (Range range : ranges_) {
        if (range.end < start) {
            result.push_back(range);
        } else if (range.start > oldEnd) {
            range.start = range.start - oldEnd + newEnd;
            range.end = range.end - oldEnd + newEnd;
            result.push_back(range);
        } else {
            // Overlapping or touching the edit: what it held is now inside the new stretch, and
            // what it held beyond the edit moved with the text behind it.
            added.start = std::min(added.start, range.start);
            if (range.end > oldEnd) {
                added.end = std::max(added.end, range.end - oldEnd + newEnd);
            }
        }
    }
    auto at = std::lower_bound(result.begin(), result.end(), added,
                               [](const Range& a, const Range& b) { return a.start < b.start; });
    result.insert(at, added);
    ranges_ = std::move(result);
}

bool ChangedRanges::Touches(std::size_t start, std::size_t end) const {
    auto it = std::lower_bound(ranges_.begin(), ranges_.end(), start,
                               [](const Range& r, std::size_t value) { return r.end < value; });
    for (; it != ranges_.end() && it->start <= end; ++it) {
        const bool overlaps = it->start < end && it->end > start;
        const bool emptyInside = it->start == it->end && it->start >= start && it->start < end;
        if (overlaps || emptyInside) {
            return true;
        }
    }
    return false;
}

}  // namespace zudu::word_view
