// Paragraph annotations: the translation as a red paragraph of its own after the line on which
// every occurrence of the source ends, the occurrence shaded in the paragraph colour.

#include <exception>

#include "documents/word/annotation_colors.h"
#include "documents/word/annotation_search.h"
#include "documents/word/word_file.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/win/message_box.h"
#include "platform/word/application.h"

namespace zudu {
namespace {

void ShowErrorText(const std::exception& error) {
    win::ShowMessageBox(text::FromUtf8(error.what()), u"zudu", win::MB_OK);
}

std::u16string FirstParagraphText(word::Selection& selection) {
    return text::TrimWhiteAndControl(selection.Paragraphs().Item(1).Text());
}

}  // namespace

void TWordFile::MarkParagraph(const std::u16string& source, const std::u16string& translation) {
    try {
        const std::int32_t color = ParagraphAnnotationColor();
        word::Selection& selection = Selection();
        selection.HomeKey(word::wdStory);
        AnnotationSearch search(WordApp(), source, WholeWordForAscii(source),
                                AnnotationSearch::LongText::ByItsEdges);
        while (search.Next()) {
            const long start = selection.Range().Start();
            const long end = selection.Range().End();
            InsertParagraphNote(translation);
            const long afterStart = selection.Range().Start();
            const long afterEnd = selection.Range().End();
            word::Document& document = WordApp().ActiveDocument();
            document.Range(start, end).Select();
            selection.Font().Shading().SetBackgroundPatternColor(color);
            // The next search goes on behind the translation.
            document.Range(afterStart, afterEnd).Select();
        }
    } catch (const std::exception& error) {
        ShowErrorText(error);
    }
}

void TWordFile::InsertParagraphNote(const std::u16string& translation) {
    word::Selection& selection = Selection();
    selection.EndKey(word::wdLine, word::wdMove);
    selection.Range().InsertParagraph();
    selection.MoveRight(word::wdCharacter, 1);
    // A paragraph mark put into the middle of a paragraph split it: the translation gets an
    // empty paragraph of its own in front of the rest.
    if (!FirstParagraphText(selection).empty()) {
        selection.HomeKey(word::wdLine, word::wdMove);
        selection.Range().InsertParagraph();
    }
    selection.TypeText(translation);
    selection.MoveLeft(word::wdCharacter, static_cast<long>(translation.size()), word::wdExtend);
    word::Font font = selection.Font();
    font.SetColor(255);
    font.Shading().SetBackgroundPatternColor(word::kAutoColor);
    selection.MoveRight(word::wdCharacter, 2);
}

void TWordFile::UnmarkParagraph(const std::u16string& source, const std::u16string& translation) {
    try {
        word::Selection& selection = Selection();
        selection.HomeKey(word::wdStory);
        AnnotationSearch search(WordApp(), source, WholeWordForAscii(source),
                                AnnotationSearch::LongText::ByItsEdges);
        while (search.Next()) {
            selection.Font().Shading().SetBackgroundPatternColor(word::kAutoColor);
            RemoveTranslationAfterOccurrence(translation);
        }
    } catch (const std::exception& error) {
        ShowErrorText(error);
    }
}

void TWordFile::RemoveTranslationAfterOccurrence(const std::u16string& translation) {
    word::Selection& selection = Selection();
    const long occurrenceEnd = selection.End();
    const std::u16string wanted = text::TrimWhiteAndControl(translation);
    bool found = false;
    while (!found) {
        selection.EndKey(word::wdLine, word::wdMove);
        if (selection.MoveRight(word::wdCharacter, 1) == 0)
            break;
        found = FirstParagraphText(selection) == wanted;
    }
    if (!found) {
        // The translation paragraph is gone (edited away while the document was unlocked): the
        // occurrence keeps its cleared shading, and the search goes on right behind it instead
        // of from the end of the document, so later occurrences still lose their translations.
        WordApp().ActiveDocument().Range(occurrenceEnd, occurrenceEnd).Select();
        return;
    }
    const long start = selection.Range().Start();
    WordApp().ActiveDocument().Range(start, start + static_cast<long>(translation.size())).Select();
    selection.Range().Delete();
    selection.TypeBackspace();
}

}  // namespace zudu
