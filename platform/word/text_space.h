#pragma once

// White space at the edges of a w:t. Without xml:space="preserve" the readers of a document
// (Word first) do not show it, so the engine does not read it either: it is dropped from the
// document's XML when the document is opened. The part is not marked as changed by that, so a
// save without edits still writes it back as it was; a part rewritten after an edit shows what
// the readers showed before.

#include <pugixml.hpp>

#include "platform/word/xml_names.h"

namespace zudu::word {

// Drops the unpreserved white space at the edges of the text node `node` when it is the text of a
// w:t; called for every text node of the part (by the walk that checks its nesting).
void DropUnpreservedEdgeSpace(pugi::xml_node node, const WordNames& names);

}  // namespace zudu::word
