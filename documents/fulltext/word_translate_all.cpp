// The full-text translation of the Word back-end: the walk, over this document's application.

#include "documents/fulltext/fulltext_walk.h"
#include "documents/word/word_file.h"

namespace zudu {

bool TWordFile::TranslateAll(const std::u16string& engineName, std::int32_t sourceLcid,
                             std::int32_t targetLcid) {
    return FullTextWalk(WordApp(), ProgramTimedTry())
        .TranslateAll(engineName, sourceLcid, targetLcid);
}

}  // namespace zudu
