#include "documents/fulltext/fulltext_walk.h"

#include <algorithm>
#include <exception>

#include "documents/fulltext/fulltext_text.h"
#include "documents/fulltext/fulltext_word_steps.h"
#include "documents/fulltext/word_inline_pictures.h"
#include "documents/fulltext/word_segments.h"
#include "documents/fulltext/word_text_boxes.h"
#include "documents/range_text.h"
#include "foundation/data_module.h"
#include "foundation/shared_state.h"
#include "platform/data/sqlite_db.h"
#include "platform/data/sqlite_query.h"
#include "platform/win/error_box.h"
#include "platform/win/message_pump.h"
#include "platform/word/application.h"

namespace zudu {

// The walk's positions in the main text, for the length of one call.
struct FullTextWalk::Progress {
    long lastEnd = 0;         // end of the last new segment written by this call
    long sentenceStart = -1;  // start of the sentence being worked on, once it is known
    long sentenceEnd = -1;    // its end
    TArrBit pictures;         // the current sentence's saved pictures
};

namespace {

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

bool ContainsParagraphMark(std::u16string_view text) {
    return text.find(kParagraphMark) != std::u16string_view::npos;
}

// An old segment's source ends at its middle mark. Word's sentence runs on past it when the
// source ends a sentence without a blank behind it (as a paragraph's last sentence is written), and
// the search for the old tail, which starts behind the sentence, would then find the tail of the
// next segment. True when `sentence` was cut there.
bool EndAtMiddleMark(std::u16string& sentence) {
    const auto open = sentence.find(kOpenMark);
    if (open == std::u16string::npos)
        return false;
    const auto middle = sentence.find(kMiddleMarkStart, open + kOpenMark.size());
    if (middle == std::u16string::npos)
        return false;
    sentence.resize(middle);
    return true;
}

// The walk measures with what it reads, so it reads every character, hidden notes included.
std::u16string SelectedText(word::Application& application) {
    return TextWithHidden(application.Selection().Range());
}

long DocumentEnd(word::Application& application) {
    return application.ActiveDocument().Range().End();
}

}  // namespace

bool FullTextWalk::TranslateAll(const std::u16string& engine, std::int32_t srcLcid,
                                std::int32_t tarLcid) {
    win::ProcessMessages();
    // Handed to every try, which keeps it without using it: the plug-ins get the connection the
    // engine bridge opens for each call.
    data::TASQLite3DB db;
    data::TASQLite3Query query(&db);
    OpenSqliteDb(db, "newxjq.dat", "ANSI");
    win::ProcessMessages();
    win::ProcessMessages();

    ConvertListNumbers();
    word::Selection& selection = application_.Selection();
    const long insertionPoint = selection.Start();
    SentenceTranslator translator(engine, &db, &query, srcLcid, tarLcid, timedTry_);
    if (!TextBoxTranslation(application_, translator).TranslateTextBoxes())
        return false;

    SelectRange(application_, insertionPoint, insertionPoint);
    SeekSegmentStart();
    Progress progress;
    while (!AtDocumentEnd()) {
        const long passStart = selection.Start();
        progress.sentenceStart = progress.sentenceEnd = -1;
        try {
            if (StopFullText)
                break;
            if (WalkSentence(translator, progress) == SentenceOutcome::NoTranslation)
                return false;
        } catch (const std::exception& error) {
            WriteDiagnosticLine(u"[464]出错");
            win::ShowErrorBox(error);
            PassOverFailedSentence(passStart, progress);
        }
    }
    return true;
}

long FullTextWalk::SelectSentenceFromInsertionPoint(long& start) {
    word::Selection& selection = application_.Selection();
    start = selection.Start();
    SelectFirstSentence(application_);
    const long end = selection.End();
    SelectRange(application_, start, end);
    return end;
}

FullTextWalk::SentenceOutcome FullTextWalk::WalkSentence(SentenceTranslator& translator,
                                                         Progress& progress) {
    word::Selection& selection = application_.Selection();
    win::ProcessMessages();
    ForgetSentenceResults();

    // A paragraph mark (or cell end) right at the insertion point belongs to the sentence before.
    selection.MoveRight(word::wdCharacter, 1, word::wdExtend);
    const std::u16string next = SelectedText(application_);
    selection.MoveLeft(word::wdCharacter, 1, word::wdExtend);
    if (ContainsParagraphMark(next))
        selection.MoveRight(word::wdCharacter, 1);

    long start = 0;
    long end = SelectSentenceFromInsertionPoint(start);
    progress.sentenceStart = start;
    progress.sentenceEnd = end;

    const word::Fields fields = selection.Fields();
    if (fields.Count() > 0 && fields.Item(1).Type() == word::wdFieldTOC) {
        SelectRange(application_, end, end);
        return SentenceOutcome::Done;
    }

    // Behind the segment written last, passing over the blanks there.
    long placedStart = selection.Start();
    long i = progress.lastEnd;
    const long documentEnd = DocumentEnd(application_);
    while (selection.Start() < progress.lastEnd ||
           (i > progress.lastEnd && TrimSentence(SelectedText(application_)).empty())) {
        if (i + 1 >= documentEnd) {
            // Nothing but blanks up to the end of the document.
            SelectRange(application_, documentEnd - 1, documentEnd - 1);
            return SentenceOutcome::Done;
        }
        SelectRange(application_, i, i + 1);
        ++i;
    }
    if (i > progress.lastEnd) {
        end = SelectSentenceFromInsertionPoint(start);
        progress.sentenceStart = start;
        progress.sentenceEnd = end;
        placedStart = selection.Start();
    }
    while (placedStart < start && end > start) {
        --end;
        SelectRange(application_, start, end);
        placedStart = selection.Start();
    }

    std::u16string sentenceText = SelectedText(application_);
    if (EndAtMiddleMark(sentenceText))
        selection.SetEnd(selection.Start() + static_cast<long>(sentenceText.size()));
    if (sentenceText == kLonePictureParagraph) {
        const long beforeMark = selection.End() - 1;
        SelectRange(application_, beforeMark, beforeMark);
        return SentenceOutcome::Done;
    }
    std::u16string source = TrimSentence(sentenceText);
    if (source.empty()) {
        selection.MoveRight(word::wdCharacter, 1);
        return SentenceOutcome::Done;
    }
    source = PrepareWalkSource(std::move(source));
    // The word notes in the sentence are hidden answers of earlier look-ups: the engines get
    // the sentence as it reads without them.
    const std::u16string query =
        PrepareWalkSource(TrimSentence(TextWithoutHidden(selection.Range())));
    if (query.empty()) {
        const long behind = selection.End();
        SelectRange(application_, behind, behind);
        return SentenceOutcome::Done;
    }

    const std::optional<SentenceAnswer> answer = translator.Translate(query);
    if (!answer)
        return SentenceOutcome::NoTranslation;

    // The source keeps its pictures; a copy that cannot be made is only missing from the
    // translation.
    InlinePictures(application_).SaveCopyablePictures(progress.pictures);
    if (Contains(sentenceText, kOpenMark)) {
        SegmentWriter(application_).FormatSourceSegment();
        if (ReplaceOldTail(answer->EngineName, answer->Translation, progress.pictures))
            return SentenceOutcome::Done;
    }
    WriteNewSegment(source, placedStart, *answer, progress);
    return SentenceOutcome::Done;
}

bool FullTextWalk::ReplaceOldTail(const std::u16string& name, const std::u16string& translation,
                                  const TArrBit& pictures) {
    if (!FindSegmentPart(application_, kOldTailPattern, true, word::wdFindAsk))
        return false;
    word::Selection& selection = application_.Selection();
    SegmentWriter segments(application_);
    segments.TypeMiddleMark(name);
    InlinePictures(application_).PastePictures(pictures);
    segments.TypeTranslation(translation);

    const long behindBlank = selection.Start();
    selection.MoveRight(word::wdCharacter, 1, word::wdExtend);
    const std::u16string next = SelectedText(application_);
    SelectRange(application_, behindBlank, behindBlank);
    if (next == u" ")
        selection.MoveRight(word::wdCharacter, 1);
    segments.TypeCloseMark();
    return true;
}

void FullTextWalk::WriteNewSegment(const std::u16string& source, long placedStart,
                                   const SentenceAnswer& answer, Progress& progress) {
    word::Selection& selection = application_.Selection();
    SegmentWriter segments(application_);
    segments.FormatSourceSegment();
    FullyTranslated = true;
    SelectRange(application_, placedStart, placedStart);
    segments.TypeOpenMark();

    // Behind the source: inside a table cell, before a paragraph mark, or behind the sentence.
    const long start = selection.Start();
    SelectFirstSentence(application_);
    const std::u16string sentence = SelectedText(application_);
    if (Contains(sentence, kCellEnd)) {
        SelectRange(application_, start, start + static_cast<long>(source.size()));
        selection.MoveRight(word::wdCharacter, 1);
    } else if (ContainsParagraphMark(sentence)) {
        const long beforeMark = selection.End() - 1;
        SelectRange(application_, beforeMark, beforeMark);
    } else {
        selection.MoveRight(word::wdCharacter, 1);
    }
    if (!EndsLikeSentence(source))
        selection.TypeText(u".");

    segments.TypeMiddleMark(answer.EngineName);
    InlinePictures(application_).PastePictures(progress.pictures);
    segments.TypeTranslation(answer.Translation);
    segments.StepOverFollowingBlank();
    segments.TypeCloseMark();
    progress.lastEnd = selection.End();
}

void FullTextWalk::PassOverFailedSentence(long passStart, const Progress& progress) {
    try {
        // A failure that left the insertion point where the sentence (or the pass) began would
        // meet the same sentence again at the next pass.
        const long failedAt = progress.sentenceStart >= 0 ? progress.sentenceStart : passStart;
        if (application_.Selection().Start() > failedAt)
            return;
        const long documentEnd = DocumentEnd(application_);
        long behind = std::max(progress.sentenceEnd, failedAt + 1);
        behind = std::min(behind, documentEnd - 1);
        SelectRange(application_, behind, behind);
    } catch (const std::exception&) {
        // The next pass starts wherever the failed steps left the selection.
    }
}

bool FullTextWalk::AtDocumentEnd() {
    bool atEnd = false;
    try {
        word::Selection& selection = application_.Selection();
        const long start = selection.Start();
        const long end = selection.End();
        selection.MoveRight(word::wdCharacter, 1, word::wdExtend);
        atEnd = selection.End() == DocumentEnd(application_);
        SelectRange(application_, start, end);
        if (selection.Start() == DocumentEnd(application_) - 1)
            atEnd = true;
    } catch (const std::exception& error) {
        win::ShowErrorBox(error);
    }
    return atEnd;
}

void FullTextWalk::SeekSegmentStart() {
    word::Selection& selection = application_.Selection();
    long position = selection.Start();
    try {
        SelectFirstSentence(application_);
        const std::u16string sentence = SelectedText(application_);
        if (HoldsSegmentMarks(sentence)) {
            SelectRange(application_, position, position);
            if (FindSegmentPart(application_, kOpenMarkPattern, false, word::wdFindStop))
                position = selection.Start();
        } else {
            position = selection.Start();
        }
        SelectRange(application_, position, position);
    } catch (const std::exception&) {
        try {
            SelectRange(application_, position, position);
        } catch (const std::exception&) {
            // The selection stays where the failure left it.
        }
    }
}

void FullTextWalk::ConvertListNumbers() {
    try {
        application_.ActiveDocument().Range().ListFormat().ConvertNumbersToText();
    } catch (const std::exception&) {
        // Numbers that stay automatic are merely not translated.
    }
}

}  // namespace zudu
