#include "plugins/haici/builder/wordnet_index.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace zudu::haici {

WordNetLemmas ReadWordNetIndex(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    WordNetLemmas lemmas;
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(' '))  // the licence at the top
            continue;
        auto lemma = line.substr(0, line.find(' '));
        std::ranges::replace(lemma, '_', ' ');
        if (!lemma.empty())
            lemmas.insert(std::move(lemma));
    }
    return lemmas;
}

WordNetWords ReadWordNetWords(const std::filesystem::path& wordnetFolder) {
    return {ReadWordNetIndex(wordnetFolder / "index.noun"),
            ReadWordNetIndex(wordnetFolder / "index.verb"),
            ReadWordNetIndex(wordnetFolder / "index.adj"),
            ReadWordNetIndex(wordnetFolder / "index.adv")};
}

}  // namespace zudu::haici
