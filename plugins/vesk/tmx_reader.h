#pragma once

// Translation memories in TMX (1.4, and the 1.x files before it): every unit with its segments
// in every language. Inline codes (bpt, ept, it, ph, ut) are the original document's markup, not
// text: their content is left out, the text of highlighted runs (hi) is kept.

#include <filesystem>
#include <functional>

#include "plugins/vesk/corpus_records.h"

namespace zudu::vesk {

// Hands every unit with at least two segments to `unit`, in file order. A file that is not
// well-formed raises CorpusFileError before any unit is handed over.
void ReadTmx(const std::filesystem::path& file,
             const std::function<void(const TranslationUnit&)>& unit);

}  // namespace zudu::vesk
