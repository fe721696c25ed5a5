#include "documents/word/annotation_search.h"

#include "documents/range_text.h"
#include "foundation/text_routines.h"
#include "platform/text/code_page.h"
#include "platform/word/application.h"
#include "platform/word/find_pattern.h"

namespace zudu {

AnnotationSearch::AnnotationSearch(word::Application& application, std::u16string text,
                                   bool wholeWord, LongText longText)
    : application_(application),
      text_(std::move(text)),
      wholeWord_(wholeWord),
      longText_(longText) {}

std::u16string AnnotationSearch::FindText(const std::u16string& text, LongText longText,
                                          bool& wildcards) {
    wildcards = longText == LongText::ByItsEdges && text.size() > kLongTextLimit;
    if (!wildcards)
        return text;
    // Word's wildcard language gives a meaning to more characters than a regular expression
    // ("<", ">", "@", "!"), so the edges are escaped for Word: a paragraph holding "a < b" or an
    // e-mail address must still be found.
    return word::EscapeWildcardText(text.substr(0, kLongTextEdge)) + u"*" +
           word::EscapeWildcardText(text.substr(text.size() - kLongTextEdge));
}

bool AnnotationSearch::Next() {
    word::Selection& selection = application_.Selection();
    word::Find find = selection.Find();
    find.ClearFormatting();
    find.SetMatchWholeWord(wholeWord_);
    bool wildcards = false;
    const std::u16string findText = FindText(text_, longText_, wildcards);
    find.SetMatchWildcards(wildcards);
    find.SetWrap(word::wdFindStop);
    find.SetText(findText);
    const bool found = find.Execute();
    // What Find matched, hidden notes inside it included, is what the next search looks for.
    text_ = TextWithHidden(selection.Range());
    return found;
}

bool WholeWordForAscii(const std::u16string& text) {
    return !HasHighBitChar(text::WideToSystemCodePage(text));
}

}  // namespace zudu
