#pragma once

// Turns the automatic numbers (and bullets) of list paragraphs into ordinary text, as Word's
// ConvertNumbersToText does: the number, formatted as its list level says, with the level's
// character formatting and its tab or space, begins the paragraph; the paragraph keeps the
// level's indent but is no longer part of the list.
//
// Numbers are counted over the whole main story, in document order, per abstract numbering
// definition: a list that several numbering instances share counts on through all of them,
// unless an instance restarts a level with a start override.

#include <cstddef>

namespace zudu::word {

class Document;

// Converts the list paragraphs of the main story that begin in [start, end).
void ConvertListNumbersToText(Document& document, std::size_t start, std::size_t end);

}  // namespace zudu::word
