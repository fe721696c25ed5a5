#pragma once

// A query on a TASQLite3DB connection. Its statement text goes to SQLite exactly as set (no
// parameter markers are parsed by the query), except that line breaks come back as CR LF (see
// SqlLines). Open runs the statement to its end and holds every row in memory, so nothing stays
// prepared and no lock is kept between operations; the rows are then walked with First, Next and
// Eof and read by field name.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/data/result_set.h"
#include "platform/data/sql_lines.h"
#include "platform/data/sqlite_forward.h"

namespace zudu::data {

// One field of the current row. A field of no row (an empty result) reads as null.
class TField {
  public:
    TField(std::string name, FieldValue value) : name_(std::move(name)), value_(std::move(value)) {}

    const std::string& FieldName() const { return name_; }
    bool IsNull() const { return value_.kind == FieldValue::Kind::Null; }
    // The value's bytes as the connection hands them out; empty for null.
    const std::string& AsString() const { return value_.bytes; }
    // An integer value, or text that spells a decimal integer; 0 for null. Other values raise
    // DatabaseError "'<text>' is not a valid integer value".
    std::int64_t AsInteger() const;

  private:
    std::string name_;
    FieldValue value_;
};

class TASQLite3Query {
  public:
    explicit TASQLite3Query(TASQLite3DB* connection = nullptr) : connection_(connection) {}

    TASQLite3DB* Connection() const { return connection_; }
    void SetConnection(TASQLite3DB* connection) { connection_ = connection; }

    // The statement text read back whole: every line ends with CR LF.
    std::string SQL() const { return sql_.Text(); }
    void SetSQL(std::string_view text) { sql_.SetText(text); }
    void ClearSQL() { sql_.Clear(); }

    // Runs the statement and reads all its rows; the cursor stands on the first row. Does nothing
    // while the query is already open. Errors raise DatabaseError and leave the query closed.
    void Open();
    // Runs the statement, keeping no rows.
    void ExecSQL();
    void Close();
    bool Active() const { return active_; }

    bool Eof() const { return !active_ || current_ >= result_.rows.size(); }
    void First() { current_ = 0; }
    void Next();
    std::size_t RecordCount() const { return active_ ? result_.rows.size() : 0; }
    // Rows inserted, changed or deleted by the last ExecSQL.
    int RowsAffected() const { return rowsAffected_; }

    // Column names match without regard to ASCII letter case. An unknown name raises
    // DatabaseError "Field '<name>' not found".
    TField FieldByName(std::string_view name) const;
    const std::vector<std::string>& FieldNames() const { return result_.columns; }

  private:
    TASQLite3DB& RequireConnection() const;

    TASQLite3DB* connection_;
    SqlLines sql_;
    ResultSet result_;
    std::size_t current_ = 0;
    bool active_ = false;
    int rowsAffected_ = 0;
};

}  // namespace zudu::data
