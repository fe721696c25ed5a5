#pragma once

// The shading that the occurrences of a paragraph annotation's source had before the annotation
// shaded them, so that removing the annotation gives each occurrence back what it had (a
// paragraph with shading of its own keeps it). Kept for as long as the document is open; an
// occurrence with nothing kept, or whose length changed since, goes back to automatic.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zudu::word {
class Document;
}

namespace zudu {

class OccurrenceShadings {
  public:
    // Keeps the shading of [start, end) as that of the `index`-th occurrence of `source`, unless
    // one is kept for it already: shaded by the annotation since, it no longer shows the original.
    void Keep(word::Document& document, const std::u16string& source, std::size_t index, long start,
              long end);
    // Gives [start, end), the `index`-th occurrence of `source`, its kept shading.
    void Restore(word::Document& document, const std::u16string& source, std::size_t index,
                 long start, long end) const;
    void Forget(const std::u16string& source) { kept_.erase(source); }

  private:
    // Stretches of one background colour, in order.
    struct Stretch {
        long length;
        std::int32_t color;
    };
    using Shading = std::vector<Stretch>;

    std::map<std::u16string, std::vector<Shading>> kept_;
};

}  // namespace zudu
