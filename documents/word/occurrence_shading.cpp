#include "documents/word/occurrence_shading.h"

#include <numeric>

#include "platform/word/application.h"

namespace zudu {

void OccurrenceShadings::Keep(word::Document& document, const std::u16string& source,
                              std::size_t index, long start, long end) {
    std::vector<Shading>& occurrences = kept_[source];
    if (index < occurrences.size())
        return;
    occurrences.resize(index + 1);
    Shading& shading = occurrences[index];
    for (long at = start; at < end; ++at) {
        const std::int32_t color =
            document.Range(at, at + 1).Font().Shading().BackgroundPatternColor();
        if (!shading.empty() && shading.back().color == color)
            ++shading.back().length;
        else
            shading.push_back({1, color});
    }
}

void OccurrenceShadings::Restore(word::Document& document, const std::u16string& source,
                                 std::size_t index, long start, long end) const {
    const auto found = kept_.find(source);
    const Shading* shading =
        found != kept_.end() && index < found->second.size() ? &found->second[index] : nullptr;
    const long keptLength = shading == nullptr
                                ? -1
                                : std::accumulate(shading->begin(), shading->end(), 0L,
                                                  [](long sum, const Stretch& stretch) {
                                                      return sum + stretch.length;
                                                  });
    if (keptLength != end - start) {
        document.Range(start, end).Font().Shading().SetBackgroundPatternColor(word::kAutoColor);
        return;
    }
    long at = start;
    for (const Stretch& stretch : *shading) {
        document.Range(at, at + stretch.length)
            .Font()
            .Shading()
            .SetBackgroundPatternColor(stretch.color);
        at += stretch.length;
    }
}

}  // namespace zudu
