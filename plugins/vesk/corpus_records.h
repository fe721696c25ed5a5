#pragma once

// What the corpus files hold, as the readers hand it to the index. Texts are UTF-8.

#include <string>
#include <vector>

namespace zudu::vesk {

// Who last wrote a unit or term, when ("2002-03-12 16:35:30") and for which field of work.
struct Provenance {
    std::string Author;
    std::string Date;
    std::string Industry;
};

// One translation unit of a memory: the same segment in several languages (language codes as
// corpus_language.h gives them).
struct TranslationUnit {
    struct Variant {
        std::string Language;
        std::string Text;
    };
    std::vector<Variant> Variants;
    Provenance About;
};

// One concept of a termbase with its terms in several languages.
struct TermEntry {
    struct Term {
        std::string Language;
        std::string Text;
        Provenance About;
    };
    std::string Id;
    std::string Definition;
    std::vector<Term> Terms;
};

}  // namespace zudu::vesk
