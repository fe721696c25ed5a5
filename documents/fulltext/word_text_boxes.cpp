#include "documents/fulltext/word_text_boxes.h"

#include <algorithm>

#include "documents/fulltext/fulltext_sentence_translation.h"
#include "documents/fulltext/fulltext_text.h"
#include "documents/fulltext/fulltext_word_steps.h"
#include "documents/fulltext/word_segments.h"
#include "documents/range_text.h"
#include "foundation/shared_state.h"
#include "platform/text/code_page.h"
#include "platform/win/error_box.h"
#include "platform/word/application.h"

namespace zudu {
namespace {

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

word::Shape ShapeAt(word::Application& application, long index) {
    return application.ActiveDocument().Shapes().Item(index);
}

// Selects the whole text box and puts the insertion point at its start, where its searches and
// its new segments begin.
void PlaceAtBoxStart(word::Application& application, long shapeIndex) {
    ShapeAt(application, shapeIndex).Select();
    application.Selection().Collapse(word::wdCollapseStart);
}

// A box's sentences are sent for translation and typed back when the box is rebuilt, both as
// they read without the hidden word notes: typed back, a note would lose its hiding.
std::u16string ShownSelection(word::Application& application) {
    return TextWithoutHidden(application.Selection().Range());
}

void DropRecordsOfBox(TArrLabInfo& records, long shapeIndex) {
    std::erase_if(records, [shapeIndex](const TRecLabInfo& record) {
        return record.ShapeIndex == shapeIndex;
    });
}

std::u16string WithoutPictures(std::u16string source) {
    return RemoveAll(std::move(source), std::u16string_view(&kPicturePlaceholder, 1));
}

long BoxTextEnd(word::Application& application, long shapeIndex) {
    return ShapeAt(application, shapeIndex).TextFrame().TextRange().End();
}

// Deletes what stands between the insertion point and the box's last paragraph mark: the text
// the box had before it was rebuilt.
void RemoveOldText(word::Application& application, long shapeIndex) {
    word::Selection& selection = application.Selection();
    const long oldTextEnd = BoxTextEnd(application, shapeIndex) - 1;
    if (oldTextEnd <= selection.Start())
        return;
    selection.SetEnd(oldTextEnd);
    selection.Delete();
}

}  // namespace

bool TextBoxTranslation::TranslateTextBoxes() {
    TArrLabInfo records;
    try {
        if (!CollectRecords(records))
            return false;
        RebuildBoxes(records);
    } catch (const std::exception& error) {
        win::ShowErrorBox(error);
    }
    return true;
}

bool TextBoxTranslation::AppendRecord(TArrLabInfo& records, const std::u16string& source,
                                      const std::u16string& rawText, long shapeIndex) {
    ForgetSentenceResults();
    std::optional<SentenceAnswer> answer = translator_.Translate(source);
    if (!answer)
        return false;
    records.push_back(TRecLabInfo{source,
                                  std::move(answer->Translation),
                                  rawText,
                                  shapeIndex,
                                  std::move(answer->EngineName),
                                  {}});
    InlinePictures(application_).SaveInlinePictures(records.back().Pictures);
    return true;
}

bool TextBoxTranslation::AppendSentence(TArrLabInfo& records, const std::u16string& rawText,
                                        long shapeIndex) {
    const std::u16string source = TrimBoxSentence(rawText);
    if (!source.empty())
        return AppendRecord(records, source, rawText, shapeIndex);
    if (rawText.find(kPicturePlaceholder) == std::u16string::npos)
        return true;
    TRecLabInfo record;
    record.Source = std::u16string(
        static_cast<std::size_t>(std::count(rawText.begin(), rawText.end(), kPicturePlaceholder)),
        kPicturePlaceholder);
    record.RawText = rawText;
    record.ShapeIndex = shapeIndex;
    record.PicturesOnly = true;
    records.push_back(std::move(record));
    InlinePictures(application_).SaveInlinePictures(records.back().Pictures);
    return true;
}

bool TextBoxTranslation::CollectRecords(TArrLabInfo& records) {
    // Boxes collected so far had their old segments deleted; pass 2, which would type them back,
    // does not run after a failure here.
    bool complete = false;
    try {
        complete = CollectBoxes(records);
    } catch (const std::exception&) {
        RetypeDeletedSegments(records, 0, false);
        throw;
    }
    if (!complete)
        RetypeDeletedSegments(records, 0, false);
    return complete;
}

bool TextBoxTranslation::CollectBoxes(TArrLabInfo& records) {
    word::Selection& selection = application_.Selection();
    const long shapeCount = application_.ActiveDocument().Shapes().Count();
    for (long i = 1; i <= shapeCount; ++i) {
        if (StopFullText)
            break;
        if (ShapeAt(application_, i).Type() != word::msoTextBox)
            continue;
        if (StopFullText)
            break;
        ShapeAt(application_, i).Select();
        const long sentenceCount = selection.Sentences().Count();
        for (long j = 1; j <= sentenceCount; ++j) {
            ForgetSentenceResults();
            selection.Sentences().Item(j).Select();
            const std::u16string raw = ShownSelection(application_);
            if (HoldsSegmentMarks(raw)) {
                // The box is collected anew from its start: what this loop took from it would
                // otherwise be written twice.
                DropRecordsOfBox(records, i);
                ShapeAt(application_, i).Select();
                const BoxCollection collection = TranslateShapeText(records, i);
                if (collection == BoxCollection::NoTranslation)
                    return false;
                break;
            }
            if (!AppendSentence(records, raw, i))
                return false;
            ShapeAt(application_, i).Select();
        }
        ShapeAt(application_, i).Select();
    }
    return true;
}

BoxCollection TextBoxTranslation::TranslateShapeText(TArrLabInfo& records, long shapeIndex) {
    word::Selection& selection = application_.Selection();
    selection.Collapse(word::wdCollapseStart);
    const std::size_t firstOldSegment = records.size();
    for (;;) {
        // A box collected in part would be rebuilt with less text than it has.
        if (StopFullText) {
            records.resize(firstOldSegment);
            return BoxCollection::Stopped;
        }
        if (!FindSegmentPart(application_, kMarkedSourcePattern, true, word::wdFindStop))
            break;
        const std::u16string source = RemoveAll(
            RemoveAll(TrimSentence(ShownSelection(application_)), kOpenMark), kMiddleMarkStart);
        if (!AppendRecord(records, source, u"", shapeIndex)) {
            // Nothing is deleted yet: the box keeps its old segments.
            records.resize(firstOldSegment);
            return BoxCollection::NoTranslation;
        }
    }
    DeleteSegments();

    // From here on the box's old segments live only in its records. Should the box not be
    // collected whole, they go back in front of its remaining text and leave the list, which
    // then holds nothing more of this box.
    bool complete = false;
    try {
        complete = CollectRemainingSentences(records, shapeIndex);
    } catch (const std::exception&) {
        RetypeDeletedSegments(records, firstOldSegment, false);
        records.resize(firstOldSegment);
        throw;
    }
    if (complete)
        return BoxCollection::Complete;
    RetypeDeletedSegments(records, firstOldSegment, false);
    records.resize(firstOldSegment);
    return BoxCollection::NoTranslation;
}

bool TextBoxTranslation::CollectRemainingSentences(TArrLabInfo& records, long shapeIndex) {
    word::Selection& selection = application_.Selection();
    ShapeAt(application_, shapeIndex).Select();
    const long sentenceCount = selection.Sentences().Count();
    for (long j = 1; j <= sentenceCount; ++j) {
        ForgetSentenceResults();
        selection.Sentences().Item(j).Select();
        if (!AppendSentence(records, ShownSelection(application_), shapeIndex))
            return false;
        ShapeAt(application_, shapeIndex).Select();
    }
    return true;
}

void TextBoxTranslation::RetypeDeletedSegments(TArrLabInfo& records, std::size_t from,
                                               bool firstBoxAtInsertionPoint) {
    long placedInBox =
        firstBoxAtInsertionPoint && from < records.size() ? records[from].ShapeIndex : 0;
    for (std::size_t k = from; k < records.size(); ++k) {
        TRecLabInfo& record = records[k];
        // A record with raw text came from a sentence that is still in its box.
        if (!record.RawText.empty())
            continue;
        // Each record is on its own: one that cannot be typed back costs no other its place.
        try {
            if (record.ShapeIndex != placedInBox) {
                PlaceAtBoxStart(application_, record.ShapeIndex);
                placedInBox = record.ShapeIndex;
            }
            RetypeDeletedSegment(record);
        } catch (const std::exception& error) {
            win::ShowErrorBox(error);
        }
    }
}

void TextBoxTranslation::RetypeDeletedSegment(TRecLabInfo& record) {
    if (TryWholeSegment(record))
        return;
    if (!record.Pictures.empty()) {
        // A picture file that went missing or cannot be read fails the segment; its source and
        // translation are worth more than the pictures they can no longer carry.
        record.Source = WithoutPictures(std::move(record.Source));
        record.Pictures.clear();
        if (TryWholeSegment(record))
            return;
    }
    word::Selection& selection = application_.Selection();
    selection.TypeText(WithoutPictures(record.Source));
    selection.TypeParagraph();
}

bool TextBoxTranslation::TryWholeSegment(TRecLabInfo& record) {
    // Not shown: the next try, with less, still brings the text back, and the error that ended
    // the step, when there was one, is shown anyway.
    try {
        WriteWholeSegment(record, true);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TextBoxTranslation::WriteWholeSegment(TRecLabInfo& record, bool rebuilding) {
    word::Selection& selection = application_.Selection();
    const long segmentStart = selection.Start();
    const long boxEndBefore = BoxTextEnd(application_, record.ShapeIndex);
    try {
        WriteNewSegment(record, rebuilding);
    } catch (const std::exception&) {
        // Everything is typed at the insertion point, so what grew the box is the part typed;
        // without it the record can be typed again, and the box shows no half segment.
        const long typed = BoxTextEnd(application_, record.ShapeIndex) - boxEndBefore;
        selection.SetStart(segmentStart);
        selection.SetEnd(segmentStart + std::max(typed, 0L));
        if (typed > 0)
            selection.Delete();
        selection.Collapse(word::wdCollapseStart);
        throw;
    }
}

void TextBoxTranslation::DeleteSegments() {
    DeleteAllSegments(application_);
}

void TextBoxTranslation::RebuildBoxes(TArrLabInfo& records) {
    bool rebuilding = false;
    std::size_t k = 0;
    bool cutInsideSegment = false;
    try {
        for (; k < records.size(); ++k) {
            TRecLabInfo& record = records[k];
            if (k == 0 || record.ShapeIndex != records[k - 1].ShapeIndex) {
                if (rebuilding)
                    RemoveOldText(application_, records[k - 1].ShapeIndex);
                PlaceAtBoxStart(application_, record.ShapeIndex);
                rebuilding = !Contains(record.RawText, kOpenMark);
            }
            // In a box being rebuilt nothing behind the insertion point is new: an old tail
            // found there would belong to the text that is about to go.
            if (!rebuilding && Contains(record.RawText, kOpenMark) && ReplaceOldTail(record))
                continue;
            cutInsideSegment = true;
            WriteWholeSegment(record, rebuilding);
            cutInsideSegment = false;
        }
        if (rebuilding)
            RemoveOldText(application_, records.back().ShapeIndex);
    } catch (const std::exception&) {
        // The old segments not yet typed exist nowhere but in their records. Those of a box cut
        // short inside a segment go where its rebuild stopped, so they keep their order.
        RetypeDeletedSegments(records, k, cutInsideSegment);
        throw;
    }
}

bool TextBoxTranslation::ReplaceOldTail(const TRecLabInfo& record) {
    word::Selection& selection = application_.Selection();
    if (!FindSegmentPart(application_, kOldTailPattern, true, word::wdFindAsk))
        return false;
    SegmentWriter segments(application_);
    const std::string tail = text::WideToSystemCodePage(TextWithHidden(selection.Range()));
    if (tail.find(text::WideToSystemCodePage(translator_.Engine())) != std::string::npos) {
        // Translated by this engine already: the segment stays, the insertion point goes behind
        // it.
        selection.Collapse(word::wdCollapseStart);
        if (FindSegmentPart(application_, kTranslationPartPattern, true, word::wdFindAsk))
            selection.MoveRight(word::wdCharacter, 1);
        return true;
    }
    segments.TypeMiddleMark(record.EngineName);
    InlinePictures(application_).PastePictures(record.Pictures);
    segments.TypeTranslation(record.Translation);
    segments.StepOverFollowingBlank();
    segments.TypeCloseMark();
    return true;
}

void TextBoxTranslation::WriteNewSegment(TRecLabInfo& record, bool rebuilding) {
    word::Selection& selection = application_.Selection();
    SegmentWriter segments(application_);
    InlinePictures pictures(application_);
    if (record.PicturesOnly) {
        pictures.RestoreInlinePictures(record.Source, record.Pictures);
        selection.Collapse(word::wdCollapseEnd);
        selection.TypeParagraph();
        return;
    }
    if (!HoldsSentenceEnd(record.Source))
        record.Source += u".";
    segments.TypeOpenMark();
    pictures.RestoreInlinePictures(record.Source, record.Pictures);
    segments.FormatSourceSegment();
    FullyTranslated = true;
    segments.TypeMiddleMark(record.EngineName);
    pictures.PastePictures(record.Pictures);
    segments.TypeTranslation(record.Translation);
    // Behind the new text of a rebuilt box stands only its old text, which is not the
    // segment's to take.
    if (!rebuilding)
        segments.StepOverFollowingBlank();
    segments.TypeCloseMark();
    selection.TypeParagraph();
}

}  // namespace zudu
