// Word annotations: the note "(" + note + ")" behind every occurrence of a word, hidden and red,
// the occurrence shaded in the word colour.

#include <exception>

#include "documents/range_text.h"
#include "documents/word/annotation_colors.h"
#include "documents/word/annotation_search.h"
#include "documents/word/word_file.h"
#include "foundation/text_routines.h"
#include "platform/text/code_page.h"
#include "platform/word/application.h"

namespace zudu {
namespace {

std::u16string Bracketed(const std::u16string& note) {
    return u"(" + note + u")";
}

long Length(const std::u16string& text) {
    return static_cast<long>(text.size());
}

}  // namespace

void TWordFile::MarkWord(const std::u16string& word, const std::u16string& note) {
    try {
        const std::int32_t color = WordAnnotationColor();
        word::Selection& selection = Selection();
        selection.HomeKey(word::wdStory);
        AnnotationSearch search(WordApp(), word, IsLatinLetters(text::WideToSystemCodePage(word)),
                                AnnotationSearch::LongText::AsTyped);
        while (search.Next()) {
            const std::u16string& match = search.Text();
            selection.Font().Shading().SetBackgroundPatternColor(color);
            const long start = selection.Range().Start();
            const long end = selection.Range().End();
            word::Document& document = WordApp().ActiveDocument();
            std::u16string after;
            try {
                const long noteStart = start + Length(match);
                document.Range(noteStart, noteStart + Length(note) + 2).Select();
                after = TextWithHidden(selection.Range());
            } catch (const std::exception&) {
                // Too close to the end of the document for a note to follow.
            }
            document.Range(start, end).Select();
            // An occurrence that already carries this note gets no second one.
            if (after != Bracketed(note))
                InsertWordNote(note);
        }
    } catch (...) {
        // The notes made before the error are shown all the same; the error is the caller's.
        try {
            ShowHiddenText(true);
        } catch (...) {
        }
        throw;
    }
    ShowHiddenText(true);
}

void TWordFile::InsertWordNote(const std::u16string& note) {
    word::Selection& selection = Selection();
    selection.MoveRight(word::wdCharacter, 1);
    selection.TypeText(Bracketed(note));
    selection.MoveLeft(word::wdCharacter, Length(note) + 2, word::wdExtend);
    word::Font font = selection.Font();
    font.SetHidden(true);
    font.SetColor(255);
    font.Shading().SetBackgroundPatternColor(word::kAutoColor);
    selection.MoveRight(word::wdCharacter, 2);
}

void TWordFile::UnmarkWord(const std::u16string& word, const std::u16string& note) {
    word::Selection& selection = Selection();
    selection.HomeKey(word::wdStory);
    AnnotationSearch search(WordApp(), word, WholeWordForAscii(word),
                            AnnotationSearch::LongText::AsTyped);
    while (search.Next()) {
        try {
            const long noteStart = selection.Range().Start() + Length(search.Text());
            const word::Range noteRange =
                WordApp().ActiveDocument().Range(noteStart, noteStart + Length(note) + 2);
            if (TextWithHidden(noteRange) == Bracketed(note)) {
                noteRange.Select();
                selection.Range().Delete();
                selection.TypeText(u" ");
            }
        } catch (const std::exception&) {
            // An occurrence whose note cannot be reached keeps it.
        }
    }
    // The occurrences stay shaded: the caller marks the word again right away.
}

void TWordFile::ShowHiddenText(bool show) {
    WordApp().ActiveWindow().View().SetShowHiddenText(show);
}

}  // namespace zudu
