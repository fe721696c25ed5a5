// The gap buffer under the story's text and index: after any mix of replacements anywhere, it
// reads as a plain vector would, hands out its tail in one piece, and tells every item that
// crosses the gap which way it went (the story keeps the starts behind the gap shifted by that).
// Its storage grows by moving pages, and keeps its items through growth and moves.

#include "platform/word/gap_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/word/mapped_array.h"

namespace zudu::word {
namespace {

struct Item {
    int value = 0;
    bool behindGap = false;  // kept by the crossing hook alone
};

TEST(GapBufferTest, ReadsAsAVectorAndReportsEveryCrossing) {
    std::mt19937 random(7);
    std::vector<int> model;
    GapBuffer<Item> buffer;
    auto crossed = [](Item& item, bool forward) { item.behindGap = !forward; };
    int next = 0;
    // As a story starts: the items of a walk, taken whole.
    MappedArray<Item> walked;
    for (; next < 1000; ++next) {
        walked.push_back(Item{next, false});
        model.push_back(next);
    }
    buffer.Assign(std::move(walked));
    for (int step = 0; step < 3000; ++step) {
        const std::size_t index = random() % (model.size() + 1);
        const std::size_t count = std::min<std::size_t>(random() % 4, model.size() - index);
        // Mostly small edits, now and then one larger than any gap the buffer has.
        std::vector<Item> added(step % 500 == 0 ? 5000 : random() % 5);
        for (Item& item : added) {
            item.value = next++;
        }
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(index),
                    model.begin() + static_cast<std::ptrdiff_t>(index + count));
        std::vector<int> values;
        for (const Item& item : added) {
            values.push_back(item.value);
        }
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(index), values.begin(),
                     values.end());
        buffer.Replace(index, count, added.begin(), added.end(), crossed);
        if (step % 7 == 0) {
            const std::size_t from = random() % (model.size() + 1);
            const Item* tail = buffer.ContiguousFrom(from, crossed);
            for (std::size_t i = from; i < model.size(); ++i) {
                ASSERT_EQ(tail[i - from].value, model[i]) << "step " << step << " at " << i;
            }
        }
        ASSERT_EQ(buffer.size(), model.size()) << "step " << step;
        for (std::size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(buffer[i].value, model[i]) << "step " << step << " at " << i;
            // Items are written before the gap; only crossings take them behind it and back.
            ASSERT_EQ(buffer[i].behindGap, buffer.BehindGap(i)) << "step " << step << " at " << i;
        }
    }
}

TEST(MappedArrayTest, KeepsItsItemsThroughGrowthAndMoves) {
    MappedArray<int> items;
    const std::vector<int> more(3000, 7);
    for (int i = 0; i < 100000; ++i) {
        items.push_back(i);
        if (i == 50000) {
            items.append(more.begin(), more.end());
        }
    }
    items.reserve(items.capacity() * 4);
    MappedArray<int> moved = std::move(items);
    EXPECT_TRUE(items.empty());  // NOLINT(bugprone-use-after-move): a moved array is left empty
    ASSERT_EQ(moved.size(), 103000U);
    for (std::size_t i = 0; i < moved.size(); ++i) {
        const int expected = i <= 50000   ? static_cast<int>(i)
                             : i <= 53000 ? 7
                                          : static_cast<int>(i) - 3000;
        ASSERT_EQ(moved[i], expected) << "at " << i;
    }
}

}  // namespace
}  // namespace zudu::word
