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
//   every segment of the box is written; an error in the middle leaves the old text in place,
//   and no half-typed segment;
// - old segments live only in their records once deleted: when the step ends before they are
//   typed back (a sentence without translation in pass 1, or an error in either pass), every one
//   not yet typed goes back into its box, in front of the box's remaining text, before the step
//   returns or shows its error. One whose pictures cannot be pasted any more comes back without
//   them, and as plain source text when even that fails.

#include <cstddef>
#include <string>
#include <vector>

#include "documents/fulltext/word_inline_pictures.h"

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
    // A sentence of nothing but pictures: not translated, typed back as it was (its pictures in
    // a paragraph of their own) so that rebuilding the box loses none of them.
    bool PicturesOnly = false;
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
    // When it does not end Complete, by return or by error, the list holds none of the box's
    // records, and old segments it deleted are typed back.
    BoxCollection TranslateShapeText(TArrLabInfo& records, long shapeIndex);
    // Deletes every whole segment in the story of the selection.
    void DeleteSegments();

  private:
    // Pass 1; false when a sentence got no translation.
    bool CollectRecords(TArrLabInfo& records);
    bool CollectBoxes(TArrLabInfo& records);
    // The sentences a box has left once its old segments are deleted; false when one got no
    // translation.
    bool CollectRemainingSentences(TArrLabInfo& records, long shapeIndex);
    // Appends the record of the selected sentence (or match); false when it got no translation.
    bool AppendRecord(TArrLabInfo& records, const std::u16string& source,
                      const std::u16string& rawText, long shapeIndex);
    // Appends the record of the selected sentence as CollectBoxes and CollectRemainingSentences
    // find it: nothing for a blank one, its pictures alone for one without text, else as
    // AppendRecord.
    bool AppendSentence(TArrLabInfo& records, const std::u16string& rawText, long shapeIndex);
    // Types back, at the start of its box, every record from `from` on that was taken from a
    // deleted old segment; those of the first record's box at the insertion point instead when
    // `firstBoxAtInsertionPoint`. Failures are shown, never thrown.
    void RetypeDeletedSegments(TArrLabInfo& records, std::size_t from,
                               bool firstBoxAtInsertionPoint);
    // As a whole segment, else without its pictures, else as plain source text.
    void RetypeDeletedSegment(TRecLabInfo& record);
    // False, with nothing of it left, when the segment could not be written whole.
    bool TryWholeSegment(TRecLabInfo& record);
    // Pass 2.
    void RebuildBoxes(TArrLabInfo& records);
    // Writes the record as a new segment and a paragraph of its own.
    void WriteNewSegment(TRecLabInfo& record, bool rebuilding);
    // The same, except that an error takes back whatever of the segment was typed, leaving the
    // insertion point where the segment began.
    void WriteWholeSegment(TRecLabInfo& record, bool rebuilding);
    // Replaces the tail of the old segment behind the selection; false when there is none.
    bool ReplaceOldTail(const TRecLabInfo& record);

    word::Application& application_;
    SentenceTranslator& translator_;
};

}  // namespace zudu
