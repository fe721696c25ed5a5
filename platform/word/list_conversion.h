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
#include <optional>
#include <string>
#include <vector>

namespace zudu::word {

class DocumentContext;

// The automatic number of a list paragraph as it shows before the paragraph's text: the text,
// then a tab, a space or nothing as the level says.
struct ParagraphListNumber {
    std::size_t paragraphStart;
    std::u16string text;
    std::u16string suffix;
    // The level's indent in twentieths of a point, where it gives one.
    std::optional<int> indentLeft;
    std::optional<int> indentHanging;
};
// The numbers of the main story's list paragraphs, in document order.
std::vector<ParagraphListNumber> ListNumbers(DocumentContext& document);

// Converts the list paragraphs of the main story that begin in [start, end).
void ConvertListNumbersToText(DocumentContext& document, std::size_t start, std::size_t end);

}  // namespace zudu::word
