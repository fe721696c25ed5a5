// Click-to-annotate: a click on a sense in the "词典" pane writes a word annotation, a click on a
// translation in the "翻译" pane a paragraph annotation, into the open document and LabTable.

#include <QTextEdit>
#include <QTimer>

#include "documents/file_convs_factory.h"
#include "documents/word/document_password.h"
#include "foundation/lab_table.h"
#include "foundation/shared_state.h"
#include "platform/text/code_page.h"
#include "platform/text/trim.h"
#include "platform/win/message_box.h"
#include "ui/dialogs/application_error.h"
#include "ui/main_window/current_document.h"
#include "ui/main_window/frm_main.h"
#include "ui/widgets/rich_view_edit.h"

namespace zudu {
namespace {

// The text that the clicked link stands for: the first NowDicts pair with the link's tag.
std::u16string ClickedText(const rich::TRichViewEdit& pane, int jumpNo) {
    std::u16string text;
    const int item = pane.GetJumpPointItemNo(jumpNo);
    if (item >= 0)
        FindNowDict(text::SystemCodePageToWide(pane.GetItemTag(item)), text);
    return text;
}

// LabTable keeps quotes and colons doubled.
std::u16string Undoubled(std::u16string text) {
    for (const auto& [doubled, single] :
         {std::pair<std::u16string_view, std::u16string_view>{u"''", u"'"}, {u"::", u":"}}) {
        for (size_t at = text.find(doubled); at != std::u16string::npos;
             at = text.find(doubled, at + single.size()))
            text.replace(at, doubled.size(), single);
    }
    return text;
}

struct AnnotationKind {
    bool WordColumn;
    void (TFile::*Mark)(const std::u16string&, const std::u16string&);
};

constexpr AnnotationKind kWordAnnotation{true, &TFile::MarkWord};
constexpr AnnotationKind kParagraphAnnotation{false, &TFile::MarkParagraph};

// Writes the note as the source text's annotation: inserted when the table has none, replaced
// when it has another. Selection polling is off and the document unprotected meanwhile; both come
// back however the writing ends, so a failure never leaves polling stopped. A document the user
// had unlocked stays unlocked, as its lock button shows it.
void Annotate(TFrmMain& window, TFile& file, const AnnotationKind& kind,
              const std::u16string& note) {
    const std::u16string password = DocumentPassword();
    window.Timer1->stop();
    struct Restore {
        TFrmMain& window;
        TFile& file;
        const std::u16string& password;
        const bool wasProtected;
        ~Restore() {
            if (wasProtected)
                file.Protect(password);
            window.Timer1->start();
        }
    } restore{window, file, password, DocumentProtected(file)};

    file.Unprotect(password);
    const std::u16string source =
        text::TrimWhiteAndControl(window.Me_Src->toPlainText().toStdU16String());
    // An empty query box names nothing to annotate: every position of the document would match.
    // An empty note would only write "()" and a row that means nothing.
    if (source.empty() || text::TrimWhiteAndControl(note).empty())
        return;
    const std::u16string& tarCi = kind.WordColumn ? note : std::u16string();
    const std::u16string& tarEx = kind.WordColumn ? std::u16string() : note;
    const std::int32_t id = FindLabEntry(source, kind.WordColumn);
    if (id == -1) {
        (file.*kind.Mark)(source, note);
        InsertLabEntry(source, tarCi, tarEx);
        return;
    }
    const std::u16string stored = Undoubled(ReadLabEntry(id, kind.WordColumn));
    if (stored == note)
        return;
    if (kind.WordColumn)
        file.UnmarkWord(source, stored);
    else
        file.UnmarkParagraph(source, stored);
    (file.*kind.Mark)(source, note);
    UpdateLabEntry(tarCi, tarEx, id);
}

// Every mandatory line break of Unicode: the query box gives its breaks as LF, the engines give
// theirs as CR, LF or CR LF, and a text pasted from elsewhere may hold the others.
bool HoldsLineBreak(const std::u16string& text) {
    return text.find_first_of(u"\r\n\v\f\u0085\u2028\u2029") != std::u16string::npos;
}

}  // namespace

void TFrmMain::rve_tJump(int jumpNo) {
    TFile* file = CurrentFile();
    if (file == nullptr || file->FKind == kPdfKind)
        return;
    const std::u16string meaning = ClickedText(*rve_t, jumpNo);
    ui::RunReportingErrors([&] { Annotate(*this, *file, kWordAnnotation, meaning); });
}

void TFrmMain::rve_eJump(int jumpNo) {
    TFile* file = CurrentFile();
    if (file == nullptr || file->FKind == kPdfKind)
        return;
    if (FullyTranslated) {
        win::ShowMessageBox(u"已经进行了全文翻译，不允许添加划词解释", u"警告",
                            win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    const std::u16string translation = ClickedText(*rve_e, jumpNo);
    if (HoldsLineBreak(translation) || HoldsLineBreak(Me_Src->toPlainText().toStdU16String())) {
        win::ShowMessageBox(u"只能标记一段内容", u"zudu");
        return;
    }
    ui::RunReportingErrors([&] { Annotate(*this, *file, kParagraphAnnotation, translation); });
}

}  // namespace zudu
