#pragma once

// The full-text translation walk: list numbers become text, the text boxes are translated, then
// the main text is walked sentence by sentence from the sentence that holds the start of the
// selection to the end of the document. Every translated sentence is written back as a bilingual
// segment; a sentence that holds a segment of an earlier run gets its old translation replaced.
// Runs on the user-interface thread and lets pending messages run between its steps; the walk is
// stopped between sentences through StopFullText.
//
// A sentence whose steps fail is reported and passed over: when the failure left the insertion
// point where the sentence began, the walk moves it behind that sentence, so a failure that would
// repeat (a picture that cannot be copied, say) never holds the walk on one place.

#include <cstdint>
#include <string>
#include <vector>

#include "documents/fulltext/fulltext_sentence_translation.h"

namespace zudu::word {
class Application;
}

namespace zudu {

class FullTextWalk {
  public:
    // `timedTry` runs one timed translation; the program passes ProgramTimedTry().
    FullTextWalk(word::Application& application, TimedTry timedTry)
        : application_(application), timedTry_(std::move(timedTry)) {}

    // False when the text-box step failed or a sentence got no translation; the segments
    // written before stay. True when the walk reached the end or was stopped.
    bool TranslateAll(const std::u16string& engine, std::int32_t srcLcid, std::int32_t tarLcid);

    // True when one more character reaches the end of the document, or the insertion point
    // stands on its last character.
    bool AtDocumentEnd();
    // Puts the insertion point at the start of the sentence that holds it, or, when that
    // sentence holds segment marks, before the nearest open mark in front of it.
    void SeekSegmentStart();
    // Automatic list numbers of the whole document become plain text; errors are ignored.
    void ConvertListNumbers();

  private:
    enum class SentenceOutcome { Done, NoTranslation };
    struct Progress;

    SentenceOutcome WalkSentence(SentenceTranslator& translator, Progress& progress);
    // Selects from the insertion point to the end of Word's sentence; returns that end.
    long SelectSentenceFromInsertionPoint(long& start);
    void WriteNewSegment(const std::u16string& source, long placedStart,
                         const SentenceAnswer& answer, Progress& progress);
    // Replaces the tail of the old segment behind the sentence; false when none is found.
    bool ReplaceOldTail(const std::u16string& name, const std::u16string& translation,
                        const std::vector<std::string>& pictures);
    void PassOverFailedSentence(long passStart, const Progress& progress);

    word::Application& application_;
    TimedTry timedTry_;
};

}  // namespace zudu
