#pragma once

// Removing every recorded paragraph annotation from the current document before a full-text
// translation: each LabTable row with a translation is unmarked in the document, then deleted,
// or emptied of its translation when it also holds a word annotation. Errors pass to the caller.

namespace zudu {

void RemoveParagraphMarks();

}  // namespace zudu
