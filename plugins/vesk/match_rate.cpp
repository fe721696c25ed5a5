#include "plugins/vesk/match_rate.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace zudu::vesk {

namespace {

// In whole numbers: a fraction such as 1 − 4 ÷ 5 in floating point lands below 0.2, a rate a
// point too low and below the lowest rate the bound of MatchRateOfAtLeast let through.
int RateOfDistance(std::size_t distance, std::size_t longer) {
    return static_cast<int>(100 * (longer - distance) / longer);
}

// The Levenshtein distance of a and b when it is at most `most`, otherwise more than `most`.
// Only the cells of the table within `most` of its diagonal are computed (a path that leaves
// them costs more), and the work ends when a whole row is beyond `most`.
std::size_t DistanceUpTo(std::u16string_view a, std::u16string_view b, std::size_t most) {
    constexpr std::size_t kBeyond = std::numeric_limits<std::size_t>::max() / 2;
    std::vector<std::size_t> row(b.size() + 1, kBeyond);
    for (std::size_t j = 0; j <= std::min(b.size(), most); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        const std::size_t from = i > most ? i - most : 1;
        const std::size_t to = std::min(b.size(), i + most);
        std::size_t diagonal = row[from - 1];
        row[from - 1] = from == 1 && i <= most ? i : kBeyond;
        std::size_t rowBest = row[from - 1];
        for (std::size_t j = from; j <= to; ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
            rowBest = std::min(rowBest, row[j]);
        }
        if (to < b.size())
            row[to + 1] = kBeyond;
        if (rowBest > most)
            return kBeyond;
    }
    return row[b.size()];
}

}  // namespace

int MatchRate(std::u16string_view a, std::u16string_view b) {
    const std::size_t longer = std::max(a.size(), b.size());
    if (longer == 0)
        return 100;
    return RateOfDistance(DistanceUpTo(a, b, longer), longer);
}

std::optional<int> MatchRateOfAtLeast(std::u16string_view a, std::u16string_view b,
                                      int minimumRate) {
    if (minimumRate > 100)
        return std::nullopt;
    const std::size_t longer = std::max(a.size(), b.size());
    if (longer == 0)
        return 100;
    // floor(100 × (1 − d ÷ longer)) ≥ minimum exactly when 100 × d ≤ longer × (100 − minimum).
    const std::size_t most =
        minimumRate <= 0 ? longer : longer * static_cast<std::size_t>(100 - minimumRate) / 100;
    const std::size_t distance = DistanceUpTo(a, b, most);
    if (distance > most)
        return std::nullopt;
    return RateOfDistance(distance, longer);
}

}  // namespace zudu::vesk
