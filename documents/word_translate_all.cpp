#include "documents/word_file.h"

namespace zudu {

// The full-text walk comes in its own files; until then a Word document is not translated.
bool TWordFile::TranslateAll(const std::u16string& engineName, std::int32_t sourceLcid,
                             std::int32_t targetLcid) {
    return false;
}

}  // namespace zudu
