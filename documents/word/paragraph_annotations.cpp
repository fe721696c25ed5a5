// Paragraph annotations: the translation as a red paragraph of its own after the line on which
// every occurrence of the source ends, the occurrence shaded in the paragraph colour.

#include <exception>
#include <utility>
#include <vector>

#include "documents/range_text.h"
#include "documents/word/annotation_colors.h"
#include "documents/word/annotation_search.h"
#include "documents/word/word_file.h"
#include "platform/text/trim.h"
#include "platform/win/error_box.h"
#include "platform/word/application.h"

namespace zudu {
namespace {

// A stretch of the main text as the reader sees it: hidden characters (the word notes typed into
// it) left out, with the position each remaining character has in the story.
struct VisibleText {
    std::u16string text;
    std::vector<long> positions;
};

VisibleText ReadVisibleText(word::Document& document, const word::Range& range) {
    VisibleText visible;
    const std::int32_t hidden = range.Font().Hidden();
    if (hidden == 1)
        return visible;
    const std::u16string text = TextWithHidden(range);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const long position = range.Start() + static_cast<long>(i);
        // Only a stretch with hidden text in it is read character by character.
        if (hidden == word::kUndefined &&
            document.Range(position, position + 1).Font().Hidden() == 1)
            continue;
        visible.text += text[i];
        visible.positions.push_back(position);
    }
    return visible;
}

// The occurrences of the source that hidden word notes inside them hide from Find: a word marked
// inside a paragraph puts its note there, and the look-up asks for the paragraph as the reader
// sees it. They are found in the paragraphs as the reader sees them, the last one first, since a
// translation put in or taken out moves what follows it.
std::vector<std::pair<long, long>> OccurrencesHoldingNotes(word::Document& document,
                                                           const std::u16string& source) {
    std::vector<std::pair<long, long>> found;
    if (source.empty())
        return found;
    const word::Paragraphs paragraphs = document.Range().Paragraphs();
    for (long i = paragraphs.Count(); i >= 1; --i) {
        const word::Range paragraph = paragraphs.Item(i);
        if (paragraph.Font().Hidden() != word::kUndefined)
            continue;
        const VisibleText visible = ReadVisibleText(document, paragraph);
        for (auto at = visible.text.rfind(source); at != std::u16string::npos;
             at = at == 0 ? std::u16string::npos : visible.text.rfind(source, at - 1)) {
            const long start = visible.positions[at];
            const long end = visible.positions[at + source.size() - 1] + 1;
            // Occurrences without a note inside are Find's.
            if (end - start != static_cast<long>(source.size()))
                found.emplace_back(start, end);
        }
    }
    return found;
}

std::u16string FirstParagraphText(word::Document& document, word::Selection& selection) {
    return text::TrimWhiteAndControl(
        ReadVisibleText(document, selection.Paragraphs().Item(1)).text);
}

// The characters of the first paragraph of the selection in front of its mark (or cell end).
long ParagraphContentLength(word::Selection& selection) {
    const std::u16string text = TextWithHidden(selection.Paragraphs().Item(1));
    std::size_t length = text.size();
    while (length > 0 && (text[length - 1] == u'\r' || text[length - 1] == u'\a'))
        --length;
    return static_cast<long>(length);
}

bool IsParagraphMark(word::Document& document, long position) {
    return position >= 0 && TextWithHidden(document.Range(position, position + 1)) == u"\r";
}

bool IsHiddenParagraphMark(word::Document& document, long position) {
    return IsParagraphMark(document, position) &&
           document.Range(position, position + 1).Font().Hidden() == 1;
}

}  // namespace

void TWordFile::MarkParagraph(const std::u16string& source, const std::u16string& translation) {
    try {
        const std::int32_t color = ParagraphAnnotationColor();
        word::Selection& selection = Selection();
        selection.HomeKey(word::wdStory);
        AnnotationSearch search(WordApp(), source, WholeWordForAscii(source),
                                AnnotationSearch::LongText::ByItsEdges);
        for (std::size_t index = 0; search.Next(); ++index) {
            const long start = selection.Range().Start();
            const long end = selection.Range().End();
            word::Document& document = WordApp().ActiveDocument();
            occurrenceShadings_.Keep(document, source, index, start, end);
            InsertParagraphNote(translation);
            const long afterStart = selection.Range().Start();
            const long afterEnd = selection.Range().End();
            document.Range(start, end).Select();
            selection.Font().Shading().SetBackgroundPatternColor(color);
            // The next search goes on behind the translation.
            document.Range(afterStart, afterEnd).Select();
        }
        MarkOccurrencesHoldingNotes(source, translation, color);
    } catch (const std::exception& error) {
        win::ShowErrorBox(error);
    }
}

void TWordFile::InsertParagraphNote(const std::u16string& translation) {
    word::Selection& selection = Selection();
    selection.EndKey(word::wdLine, word::wdMove);
    selection.Range().InsertParagraph();
    selection.MoveRight(word::wdCharacter, 1);
    // A paragraph mark put into the middle of a paragraph split it: the translation gets an
    // empty paragraph of its own in front of the rest.
    if (!FirstParagraphText(WordApp().ActiveDocument(), selection).empty()) {
        selection.HomeKey(word::wdLine, word::wdMove);
        selection.Range().InsertParagraph();
    }
    // The new paragraph has the mark of the source's paragraph, and text typed into an empty
    // paragraph takes its mark's formatting: behind a hidden source (a form's "Top of Form") the
    // translation would be hidden too, where no reader sees it and no removal finds it. Only a
    // hidden mark is touched, so that other marks keep their properties as they were; the
    // removal hides it again.
    const word::Range paragraph = selection.Paragraphs().Item(1);
    word::Font mark = WordApp().ActiveDocument().Range(paragraph.End() - 1, paragraph.End()).Font();
    if (mark.Hidden() != 0)
        mark.SetHidden(false);
    selection.TypeText(translation);
    selection.MoveLeft(word::wdCharacter, static_cast<long>(translation.size()), word::wdExtend);
    word::Font font = selection.Font();
    font.SetColor(255);
    font.Shading().SetBackgroundPatternColor(word::kAutoColor);
    selection.MoveRight(word::wdCharacter, 2);
}

bool TWordFile::UnmarkParagraph(const std::u16string& source, const std::u16string& translation) {
    bool everyTranslationRemoved = true;
    try {
        word::Selection& selection = Selection();
        selection.HomeKey(word::wdStory);
        AnnotationSearch search(WordApp(), source, WholeWordForAscii(source),
                                AnnotationSearch::LongText::ByItsEdges);
        for (std::size_t index = 0; search.Next(); ++index) {
            occurrenceShadings_.Restore(WordApp().ActiveDocument(), source, index,
                                        selection.Start(), selection.End());
            everyTranslationRemoved =
                RemoveTranslationAfterOccurrence(translation) && everyTranslationRemoved;
        }
        everyTranslationRemoved =
            UnmarkOccurrencesHoldingNotes(source, translation) && everyTranslationRemoved;
        occurrenceShadings_.Forget(source);
    } catch (const std::exception& error) {
        win::ShowErrorBox(error);
        return false;
    }
    return everyTranslationRemoved;
}

bool TWordFile::UnmarkOccurrencesHoldingNotes(const std::u16string& source,
                                              const std::u16string& translation) {
    word::Document& document = WordApp().ActiveDocument();
    bool everyTranslationRemoved = true;
    for (const auto& [start, end] : OccurrencesHoldingNotes(document, source)) {
        document.Range(start, end).Select();
        Selection().Font().Shading().SetBackgroundPatternColor(word::kAutoColor);
        everyTranslationRemoved =
            RemoveTranslationAfterOccurrence(translation) && everyTranslationRemoved;
    }
    return everyTranslationRemoved;
}

void TWordFile::MarkOccurrencesHoldingNotes(const std::u16string& source,
                                            const std::u16string& translation, std::int32_t color) {
    word::Document& document = WordApp().ActiveDocument();
    for (const auto& [start, end] : OccurrencesHoldingNotes(document, source)) {
        document.Range(start, end).Select();
        InsertParagraphNote(translation);
        document.Range(start, end).Select();
        Selection().Font().Shading().SetBackgroundPatternColor(color);
    }
}

bool TWordFile::RemoveTranslationAfterOccurrence(const std::u16string& translation) {
    word::Selection& selection = Selection();
    word::Document& document = WordApp().ActiveDocument();
    const long occurrenceEnd = selection.End();
    const std::u16string wanted = text::TrimWhiteAndControl(translation);
    bool found = false;
    while (!found) {
        selection.EndKey(word::wdLine, word::wdMove);
        if (selection.MoveRight(word::wdCharacter, 1) == 0)
            break;
        found = FirstParagraphText(document, selection) == wanted;
    }
    if (!found) {
        // The translation paragraph is gone (edited away while the document was unlocked): the
        // occurrence keeps its cleared shading, and the search goes on right behind it instead
        // of from the end of the document, so later occurrences still lose their translations.
        WordApp().ActiveDocument().Range(occurrenceEnd, occurrenceEnd).Select();
        return false;
    }
    // The whole paragraph goes, with the notes of words marked in the translation since. The
    // backspace joins the paragraph in front to the translation's mark: the source paragraph's
    // own mark, which the annotation showed if it was hidden. The mark in front is the copy the
    // split made of it before that, so a hidden one there hides the joined mark again.
    const long start = selection.Range().Start();
    const bool markInFrontHidden = IsHiddenParagraphMark(document, start - 1);
    document.Range(start, start + ParagraphContentLength(selection)).Select();
    selection.Range().Delete();
    selection.TypeBackspace();
    if (markInFrontHidden && IsParagraphMark(document, start - 1)) {
        word::Font joined = document.Range(start - 1, start).Font();
        if (joined.Hidden() != 1)
            joined.SetHidden(true);
    }
    return true;
}

}  // namespace zudu
