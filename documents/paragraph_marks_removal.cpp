#include "documents/paragraph_marks_removal.h"

#include <stdexcept>
#include <string>

#include "documents/file_convs_factory.h"
#include "foundation/data_module.h"
#include "foundation/shared_state.h"
#include "foundation/text_routines.h"
#include "platform/text/utf8.h"
#include "platform/word/application.h"

namespace zudu {
namespace {

void Run(data::TASQLite3Query& query, const std::string& statement, bool withRows) {
    query.Close();
    query.ClearSQL();
    query.SetSQL(statement);
    if (withRows)
        query.Open();
    else
        query.ExecSQL();
}

// A text as the table stores it, back in the form the document holds: the stored form keeps
// every colon doubled, and a quote that reached the table doubled is single again.
std::u16string StoredText(const data::TASQLite3Query& query, const char* column) {
    std::u16string text = text::DecodeUtf8(query.FieldByName(column).AsString());
    text = ReplaceText(text, u"''", u"'");
    return ReplaceText(text, u"::", u":");
}

}  // namespace

void RemoveParagraphMarks() {
    if (DataModule1 == nullptr)
        throw std::logic_error("数据模块尚未建立。");
    if (CurrentDocument == nullptr || !CurrentDocument->FFile)
        throw std::logic_error("没有打开的文档。");
    TFile& document = *CurrentDocument->FFile;
    data::TASQLite3Query& rows = DataModule1->qLab;
    data::TASQLite3Query& row = DataModule1->qLin;

    bool removed = false;
    Run(rows, "select * from [LabTable] ", true);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const std::string id = std::to_string(rows.FieldByName("id").AsInteger());
        Run(row, "select * from labtable  where id=" + id, true);
        if (row.RecordCount() == 0)
            continue;
        row.First();
        const std::u16string source = StoredText(row, "src");
        const std::u16string translation = StoredText(row, "tar_ex");
        if (source.empty() || translation.empty())
            continue;
        // A row goes only with its annotation: when a translation was not found it may still be
        // in the document, and without its row it could never be removed.
        if (!document.UnmarkParagraph(source, translation))
            continue;
        if (row.FieldByName("tar_ci").AsString().empty())
            Run(row, "delete from labtable  where id=" + id, false);
        else
            Run(row, "update labtable  set tar_ex=\"\" where id=" + id, false);
        removed = true;
    }
    if (removed && document.FWordApp)
        document.FWordApp->Selection().HomeKey(word::wdStory);
}

}  // namespace zudu
