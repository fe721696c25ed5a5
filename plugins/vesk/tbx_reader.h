#pragma once

// Termbases in TBX, in both shapes found in the wild: TBX v3 (ISO 30042:2019, root "tbx",
// conceptEntry / langSec / termSec) and the older martif files (root "martif", termEntry /
// langSet / tig or ntig). Data categories are read in either style: <descrip type="subjectField">
// or an element named after the category (<min:subjectField>).

#include <filesystem>
#include <functional>

#include "plugins/vesk/corpus_records.h"

namespace zudu::vesk {

// Hands every entry with at least one term to `entry`, in file order. A file that is not
// well-formed raises CorpusFileError before any entry is handed over.
void ReadTbx(const std::filesystem::path& file, const std::function<void(const TermEntry&)>& entry);

}  // namespace zudu::vesk
