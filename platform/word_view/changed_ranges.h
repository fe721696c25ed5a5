#pragma once

// The stretches of one story that edits touched since the view last laid it out, kept in the
// story's current positions: each new edit moves the stretches behind it.

#include <cstddef>
#include <vector>

namespace zudu::word_view {

class ChangedRanges {
  public:
    // [start, oldEnd) became [start, newEnd).
    void Add(std::size_t start, std::size_t oldEnd, std::size_t newEnd);
    // Whether [start, end) overlaps a changed stretch or holds an empty one.
    bool Touches(std::size_t start, std::size_t end) const;
    bool Empty() const { return ranges_.empty(); }
    void Clear() { ranges_.clear(); }

    struct Range {
        std::size_t start;
        std::size_t end;
    };
    const std::vector<Range>& ranges() const { return ranges_; }

  private:
    std::vector<Range> ranges_;  // sorted, apart from each other
};

}  // namespace zudu::word_view
