#pragma once

// A sequence stored with a gap at the place of the last change. A change moves only the items
// between the old place of the gap and the new one, so a run of edits that walks through a long
// story costs what it walks over instead of the whole tail of the story at every edit.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

#include "platform/word/mapped_array.h"

namespace zudu::word {

template <typename T>
class GapBuffer {
  public:
    std::size_t size() const { return items_.size() - GapLength(); }
    bool empty() const { return size() == 0; }

    const T& operator[](std::size_t index) const {
        return items_[index < gapStart_ ? index : index + GapLength()];
    }
    // Whether the item at index is stored behind the gap.
    bool BehindGap(std::size_t index) const { return index >= gapStart_; }

    // Takes the items, with room for a gap at their end, so that the first edit of a long
    // sequence need not copy it whole.
    void Assign(MappedArray<T> items) {
        const std::size_t size = items.size();
        const std::size_t gap = SpareGap(size);
        items.resize(size + gap);
        items_ = std::move(items);
        gapStart_ = size;
        gapEnd_ = size + gap;
    }

    // Moves the gap to index; crossed(item, forward) sees every item that passes it, forward
    // when it moves from behind the gap to before it.
    template <typename Crossed>
    void MoveGap(std::size_t index, Crossed&& crossed) {
        const auto at = [this](std::size_t i) { return items_.data() + i; };
        if (index < gapStart_) {
            const std::size_t count = gapStart_ - index;
            std::move_backward(at(index), at(gapStart_), at(gapEnd_));
            gapStart_ -= count;
            gapEnd_ -= count;
            for (std::size_t i = gapEnd_; i < gapEnd_ + count; ++i) {
                crossed(items_[i], false);
            }
        } else if (index > gapStart_) {
            const std::size_t count = index - gapStart_;
            std::move(at(gapEnd_), at(gapEnd_ + count), at(gapStart_));
            for (std::size_t i = gapStart_; i < gapStart_ + count; ++i) {
                crossed(items_[i], true);
            }
            gapStart_ += count;
            gapEnd_ += count;
        }
    }
    void MoveGap(std::size_t index) {
        MoveGap(index, [](T&, bool) {});
    }

    // The items [from, size()) in one piece: a gap among them moves to whichever of their two
    // ends it reaches by moving fewer items.
    template <typename Crossed>
    const T* ContiguousFrom(std::size_t from, Crossed&& crossed) {
        if (gapStart_ > from && gapStart_ < size() && GapLength() > 0) {
            MoveGap(gapStart_ - from <= size() - gapStart_ ? from : size(), crossed);
        }
        return items_.data() + (from < gapStart_ ? from : from + GapLength());
    }

    // Replaces the count items at index with [first, last), leaving the gap behind them.
    template <typename Iterator, typename Crossed>
    void Replace(std::size_t index, std::size_t count, Iterator first, Iterator last,
                 Crossed&& crossed) {
        MoveGap(index, crossed);
        gapEnd_ += count;
        const auto added = static_cast<std::size_t>(std::distance(first, last));
        if (added > GapLength()) {
            Grow(added);
        }
        std::copy(first, last, items_.data() + gapStart_);
        gapStart_ += added;
    }

  private:
    std::size_t GapLength() const { return gapEnd_ - gapStart_; }
    static std::size_t SpareGap(std::size_t size) { return std::max(std::size_t{4096}, size / 16); }

    // A new gap of at least `needed` items, with room to spare so that growing stays rare. The
    // storage grows where it lies; only the items behind the gap move, to its new end.
    void Grow(std::size_t needed) {
        const std::size_t gap = std::max(needed, SpareGap(size()));
        const std::size_t behind = items_.size() - gapEnd_;
        items_.resize(size() + gap);
        std::move_backward(items_.data() + gapEnd_, items_.data() + gapEnd_ + behind, items_.end());
        gapEnd_ = items_.size() - behind;
    }

    MappedArray<T> items_;
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_ = 0;
};

}  // namespace zudu::word
