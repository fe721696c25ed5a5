#include "plugins/vesk/match_rate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zudu::vesk {

int MatchRate(std::u16string_view a, std::u16string_view b) {
    const std::size_t longer = std::max(a.size(), b.size());
    if (longer == 0)
        return 100;
    // Levenshtein distance with one row.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    const double similarity = 1.0 - static_cast<double>(row[b.size()]) / longer;
    return static_cast<int>(std::floor(similarity * 100.0));
}

}  // namespace zudu::vesk
