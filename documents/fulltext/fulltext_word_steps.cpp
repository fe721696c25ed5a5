#include "documents/fulltext/fulltext_word_steps.h"

#include "platform/word/application.h"

namespace zudu {
namespace {

void PrepareWildcardSearch(word::Find& find, std::u16string_view pattern, bool forward, int wrap) {
    find.ClearFormatting();
    find.SetText(pattern);
    find.Replacement().SetText(u"");
    find.SetForward(forward);
    find.SetWrap(wrap);
    find.SetFormat(false);
    find.SetMatchCase(false);
    find.SetMatchWholeWord(false);
    find.SetMatchByte(false);
    find.SetCorrectHangulEndings(false);
    find.SetMatchAllWordForms(false);
    find.SetMatchSoundsLike(false);
    find.SetMatchWildcards(true);
}

}  // namespace

void SelectRange(word::Application& application, long start, long end) {
    application.ActiveDocument().Range(start, end).Select();
}

void SelectFirstSentence(word::Application& application) {
    application.Selection().Sentences().Item(1).Select();
}

bool FindSegmentPart(word::Application& application, std::u16string_view pattern, bool forward,
                     int wrap) {
    word::Find find = application.Selection().Find();
    PrepareWildcardSearch(find, pattern, forward, wrap);
    return find.Execute();
}

void DeleteAllSegments(word::Application& application) {
    word::Find find = application.Selection().Find();
    find.ClearFormatting();
    find.Replacement().ClearFormatting();
    PrepareWildcardSearch(find, kWholeSegmentPattern, true, word::wdFindContinue);
    word::FindExecuteArgs replaceAll;
    replaceAll.replace = word::wdReplaceAll;
    find.Execute(replaceAll);
}

}  // namespace zudu
