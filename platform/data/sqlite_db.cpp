#include "platform/data/sqlite_db.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "platform/data/database_error.h"
#include "platform/data/file_name_case.h"
#include "platform/text/code_page.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace zudu::data {
namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

bool HasExtension(const std::string& name) {
    const auto dot = name.find_last_of('.');
    return dot != std::string::npos && name.find_first_of("/\\", dot) == std::string::npos;
}

FieldValue ReadColumn(sqlite3_stmt* statement, int column) {
    FieldValue value;
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            return value;
        case SQLITE_INTEGER:
            value.kind = FieldValue::Kind::Integer;
            value.integer = sqlite3_column_int64(statement, column);
            break;
        case SQLITE_FLOAT:
            value.kind = FieldValue::Kind::Float;
            break;
        case SQLITE_BLOB:
            value.kind = FieldValue::Kind::Blob;
            break;
        default:
            value.kind = FieldValue::Kind::Text;
            break;
    }
    if (value.kind == FieldValue::Kind::Blob) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        value.bytes.assign(data ? data : "", sqlite3_column_bytes(statement, column));
    } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        value.bytes.assign(text ? text : "", sqlite3_column_bytes(statement, column));
    }
    return value;
}

}  // namespace

TASQLite3DB::~TASQLite3DB() {
    try {
        SetConnected(false);
    } catch (...) {
        // A connection that fails to close here has no one left to tell.
    }
}

void TASQLite3DB::SetDatabase(std::string_view name) {
    database_ = text::TrimAnsi(name);
    if (!database_.empty() && !HasExtension(database_))
        database_ += defaultExt_;
}

std::string TASQLite3DB::DatabasePath() const {
    if (defaultDir_.empty())
        return database_;
    return (std::filesystem::path(defaultDir_) / database_).string();
}

void TASQLite3DB::SetConnected(bool connected) {
    if (connected == Connected())
        return;
    if (!connected) {
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
        return;
    }
    const std::string path = ResolveFileNameCase(DatabasePath()).string();
    // Serialised mode costs little and keeps a connection sound should two threads ever share it.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (mustExist_ ? 0 : SQLITE_OPEN_CREATE);
    sqlite3* handle = nullptr;
    const int resultCode = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    if (resultCode != SQLITE_OK) {
        const std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(resultCode);
        sqlite3_close_v2(handle);
        throw DatabaseError(message, resultCode);
    }
    // No busy time-out on purpose: a statement that meets another connection's lock fails at once
    // and is handled as that operation's failure, instead of stalling the thread that runs it.
    handle_ = handle;
}

ResultSet TASQLite3DB::Execute(std::string_view sql) {
    SetConnected(true);
    const std::string text = ToSqliteText(sql);
    ResultSet result;
    const auto changesBefore = sqlite3_total_changes64(handle_);
    const char* position = text.c_str();
    const char* const end = text.c_str() + text.size();
    while (position < end) {
        sqlite3_stmt* prepared = nullptr;
        const char* next = nullptr;
        const int prepareCode = sqlite3_prepare_v2(
            handle_, position, static_cast<int>(end - position), &prepared, &next);
        if (prepareCode != SQLITE_OK)
            ThrowLastError(prepareCode);
        StatementHandle statement(prepared);
        // SQLite reads no further than a zero byte; nothing after one is run.
        if (next == nullptr || next <= position)
            break;
        position = next;
        if (!statement)
            continue;  // only blanks or a comment

        const int columnCount = sqlite3_column_count(statement.get());
        std::vector<std::vector<FieldValue>> rows;
        for (;;) {
            const int stepCode = sqlite3_step(statement.get());
            if (stepCode == SQLITE_DONE)
                break;
            if (stepCode != SQLITE_ROW)
                ThrowLastError(stepCode);
            std::vector<FieldValue> row;
            row.reserve(columnCount);
            for (int column = 0; column < columnCount; ++column) {
                FieldValue value = ReadColumn(statement.get(), column);
                if (value.kind == FieldValue::Kind::Text)
                    value.bytes = FromSqliteText(value.bytes);
                row.push_back(std::move(value));
            }
            rows.push_back(std::move(row));
        }
        if (columnCount > 0) {
            result.columns.clear();
            for (int column = 0; column < columnCount; ++column) {
                const char* name = sqlite3_column_name(statement.get(), column);
                result.columns.push_back(FromSqliteText(name ? name : ""));
            }
            result.rows = std::move(rows);
        }
    }
    result.changes = static_cast<int>(sqlite3_total_changes64(handle_) - changesBefore);
    return result;
}

bool TASQLite3DB::ConvertsText() const {
    const std::string encoding = text::AsciiUpperCase(characterEncoding_);
    return encoding.empty() || encoding == "UTF8";
}

std::string TASQLite3DB::ToSqliteText(std::string_view text) const {
    if (!ConvertsText())
        return std::string(text);
    return text::ToUtf8(text::AnsiToWide(text));
}

std::string TASQLite3DB::FromSqliteText(std::string_view text) const {
    if (!ConvertsText())
        return std::string(text);
    return text::WideToAnsi(text::FromUtf8(text));
}

void TASQLite3DB::ThrowLastError(int resultCode) const {
    throw DatabaseError(sqlite3_errmsg(handle_), resultCode);
}

}  // namespace zudu::data
