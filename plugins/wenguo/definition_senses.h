#pragma once

// The senses of a definition as a DICT server sends it. Dictionaries number their senses
// ("1. ...", "2: ...", WordNet's "n 1: ...") and wrap a long one over several lines; a sense is
// then a numbered item with the lines that continue it. A definition without numbers lists one
// translation a line.

#include <string>
#include <vector>

namespace zudu::wenguo {

// `lines`: the definition's lines after its heading, trimmed and without empty ones. Lines before
// the first numbered item (a part of speech, a pronunciation) make one sense of their own.
std::vector<std::u16string> DefinitionSenses(const std::vector<std::u16string>& lines);

}  // namespace zudu::wenguo
