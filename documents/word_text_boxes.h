#pragma once

// Text boxes in the full-text walk. Their text is not part of the main text, so the walk
// translates them first, in two passes: the first collects one record per sentence of every text
// box (all the translating happens here), the second rebuilds each box that has records, one
// segment per paragraph. A box that holds segments of an earlier run has their marked sources
// collected, the old segments deleted, and then its remaining sentences collected.
//
// A box is never left with less text than it had:
// - a box whose collection a stop cut short is not rebuilt;
// - a rebuilt box gets its new segments typed in front of its old text, which goes only once
//   every segment of the box is written; an error in the middle leaves the old text in place;
// - a box whose old segments were deleted before one of its remaining sentences got no
//   translation gets those segments back, translated anew, in front of its remaining text.

#include <cstddef>
#include <string>
#include <vector>

#include "documents/word_inline_pictures.h"

namespace zudu::word {
class Application;
}

namespace zudu {

class SentenceTranslator;

struct TRecLabInfo {
    std::u16string Source;  // trimmed, picture placeholders kept
    std::u16string Translation;
    std::u16string RawText;  // as Word read it; empty for a record taken from an old segment
    long ShapeIndex = 0;     // in ActiveDocument.Shapes, from 1
    std::u16string EngineName;
    TArrBit Pictures;
};
using TArrLabInfo = std::vector<TRecLabInfo>;

// How the collection of one text box ended.
enum class BoxCollection { Complete, Stopped, NoTranslation };

class TextBoxTranslation {
  public:
    TextBoxTranslation(word::Application& application, SentenceTranslator& translator)
        : application_(application), translator_(translator) {}

    // False when a sentence got no translation (nothing is rebuilt then); True otherwise, also
    // after a stop or an error, which is shown.
    bool TranslateTextBoxes();
    // Collects the records of text box `shapeIndex`, which holds old segments and is selected.
    BoxCollection TranslateShapeText(TArrLabInfo& records, long shapeIndex);
    // Deletes every whole segment in the story of the selection.
    void DeleteSegments();

  private:
    // Pass 1; false when a sentence got no translation.
    bool CollectRecords(TArrLabInfo& records);
    // Appends the record of the selected sentence (or match); false when it got no translation.
    bool AppendRecord(TArrLabInfo& records, const std::u16string& source,
                      const std::u16string& rawText, long shapeIndex);
    // Writes records [first, end) of a box whose old segments were deleted as new segments at
    // the box's start, when a later sentence of the box got no translation.
    void RetypeDeletedSegments(TArrLabInfo& records, std::size_t first, std::size_t end,
                               long shapeIndex);
    // Pass 2.
    void RebuildBoxes(TArrLabInfo& records);
    // Writes the record as a new segment and a paragraph of its own.
    void WriteNewSegment(TRecLabInfo& record, bool rebuilding);
    // Replaces the tail of the old segment behind the selection; false when there is none.
    bool ReplaceOldTail(const TRecLabInfo& record);

    word::Application& application_;
    SentenceTranslator& translator_;
};

}  // namespace zudu
