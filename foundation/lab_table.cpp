#include "foundation/lab_table.h"

#include <exception>
#include <stdexcept>

#include "foundation/data_module.h"
#include "platform/text/utf8.h"
#include "platform/win/error_box.h"

namespace zudu {
namespace {

data::TASQLite3Query& LabQuery() {
    if (DataModule1 == nullptr)
        throw std::logic_error("The data module has not been created");
    return DataModule1->qLab;
}

void Execute(const std::string& statement) {
    auto& query = LabQuery();
    query.Close();
    query.SetSQL(statement);
    query.ExecSQL();
}

void Open(const std::string& statement) {
    auto& query = LabQuery();
    query.Close();
    query.SetSQL(statement);
    query.Open();
}

std::string Quoted(std::u16string_view text) {
    return "'" + LabTableValue(text) + "'";
}

}  // namespace

std::string LabTableValue(std::u16string_view text) {
    // Doubling the quote keeps the whole value inside its literal: no other character can end it,
    // since every unit at or above 0x80 becomes bytes at or above 0x80. The doubled colon is part
    // of the stored form that the readers of the table expect; inside a literal SQLite never takes
    // it for a parameter. A zero character ends SQLite's reading inside the open literal, so such a
    // statement fails as a whole.
    std::u16string prepared;
    prepared.reserve(text.size());
    for (const char16_t unit : text) {
        prepared += unit;
        if (unit == u'\'' || unit == u':')
            prepared += unit;
    }
    return text::EncodeUtf8PerUnit(prepared);
}

std::int32_t FindLabEntry(std::u16string_view source, bool wordColumn) {
    std::int32_t result = -1;
    try {
        Open("select * from [LabTable] where [src]=" + Quoted(source));
        auto& query = LabQuery();
        // The query stays open; the next operation closes it first.
        for (query.First(); !query.Eof(); query.Next()) {
            if (!query.FieldByName(wordColumn ? "Tar_ci" : "Tar_ex").AsString().empty()) {
                result = static_cast<std::int32_t>(query.FieldByName("id").AsInteger());
                break;
            }
        }
    } catch (const std::exception& error) {
        win::ShowErrorBox(error);
    }
    return result;
}

void ClearLabTable() {
    try {
        Execute("delete from labtable");
    } catch (const std::exception&) {
        // Emptying a table that cannot be reached leaves nothing to tell the user.
    }
}

void InsertLabEntry(std::u16string_view source, std::u16string_view tarCi,
                    std::u16string_view tarEx) {
    Execute("Insert into [labtable] (src,tar_ci,Tar_ex) values(" + Quoted(source) + "," +
            Quoted(tarCi) + "," + Quoted(tarEx) + ")");
}

void UpdateLabEntry(std::u16string_view tarCi, std::u16string_view tarEx, std::int32_t id) {
    try {
        Execute("Update labtable set tar_ci=" + Quoted(tarCi) + ",Tar_ex=" + Quoted(tarEx) +
                " where id =" + std::to_string(id));
    } catch (const std::exception& error) {
        win::ShowErrorBox(error);
    }
}

std::u16string ReadLabEntry(std::int32_t id, bool wordColumn) {
    Open("select * from labtable  where id=" + std::to_string(id));
    auto& query = LabQuery();
    if (query.RecordCount() == 0)
        return {};
    query.First();
    return text::DecodeUtf8(query.FieldByName(wordColumn ? "tar_ci" : "tar_ex").AsString());
}

}  // namespace zudu
