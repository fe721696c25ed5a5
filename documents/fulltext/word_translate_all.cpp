// The full-text translation members of the Word back-end. The walk, its segment routines, its
// text-box step and its picture routines live in classes of their own over the engine's
// application; these members hand them this document's application.

#include "documents/fulltext/fulltext_walk.h"
#include "documents/fulltext/fulltext_word_steps.h"
#include "documents/word/word_file.h"
#include "documents/fulltext/word_inline_pictures.h"
#include "documents/fulltext/word_segments.h"
#include "documents/fulltext/word_text_boxes.h"

namespace zudu {

bool TWordFile::TranslateAll(const std::u16string& engineName, std::int32_t sourceLcid,
                             std::int32_t targetLcid) {
    return TranslateAll(engineName, sourceLcid, targetLcid, ProgramTimedTry());
}

bool TWordFile::TranslateAll(const std::u16string& engineName, std::int32_t sourceLcid,
                             std::int32_t targetLcid, const TimedTry& timedTry) {
    return FullTextWalk(WordApp(), timedTry).TranslateAll(engineName, sourceLcid, targetLcid);
}

bool TWordFile::AtDocumentEnd() {
    return FullTextWalk(WordApp(), ProgramTimedTry()).AtDocumentEnd();
}

void TWordFile::SeekSegmentStart() {
    FullTextWalk(WordApp(), ProgramTimedTry()).SeekSegmentStart();
}

void TWordFile::ConvertListNumbers() {
    FullTextWalk(WordApp(), ProgramTimedTry()).ConvertListNumbers();
}

void TWordFile::FormatSourceSegment() {
    SegmentWriter(WordApp()).FormatSourceSegment();
}

void TWordFile::FormatTargetSegment() {
    SegmentWriter(WordApp()).FormatTargetSegment();
}

void TWordFile::TypeOpenMark() {
    SegmentWriter(WordApp()).TypeOpenMark();
}

void TWordFile::TypeMiddleMark(const std::u16string& engineName) {
    SegmentWriter(WordApp()).TypeMiddleMark(engineName);
}

void TWordFile::TypeCloseMark() {
    SegmentWriter(WordApp()).TypeCloseMark();
}

void TWordFile::ClearMarkFormatting() {
    SegmentWriter(WordApp()).ClearMarkFormatting();
}

bool TWordFile::TranslateTextBoxes(const std::u16string& engineName, data::TASQLite3DB* db,
                                   data::TASQLite3Query* query, std::int32_t sourceLcid,
                                   std::int32_t targetLcid, const TimedTry& timedTry) {
    SentenceTranslator translator(engineName, db, query, sourceLcid, targetLcid, timedTry);
    return TextBoxTranslation(WordApp(), translator).TranslateTextBoxes();
}

bool TWordFile::TranslateShapeText(const std::u16string& engineName, data::TASQLite3DB* db,
                                   data::TASQLite3Query* query, TArrLabInfo& records,
                                   long shapeIndex, std::int32_t sourceLcid,
                                   std::int32_t targetLcid, const TimedTry& timedTry) {
    SentenceTranslator translator(engineName, db, query, sourceLcid, targetLcid, timedTry);
    return TextBoxTranslation(WordApp(), translator).TranslateShapeText(records, shapeIndex) !=
           BoxCollection::NoTranslation;
}

void TWordFile::DeleteSegments() {
    DeleteAllSegments(WordApp());
}

void TWordFile::SaveInlinePictures(TArrBit& pictures) {
    InlinePictures(WordApp()).SaveInlinePictures(pictures);
}

void TWordFile::CopyBitmapFileToClipboard(const std::string& path) {
    InlinePictures(WordApp()).CopyBitmapFileToClipboard(path);
}

void TWordFile::RestoreInlinePictures(const TArrLabInfo& records, std::size_t index) {
    InlinePictures(WordApp()).RestoreInlinePictures(records.at(index).Source,
                                                    records.at(index).Pictures);
}

}  // namespace zudu
