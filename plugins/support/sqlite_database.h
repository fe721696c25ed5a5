#pragma once

// A small RAII layer over the SQLite C API for the plug-ins' own files, with bound parameters so
// that no outside text ever becomes part of a statement. Errors raise std::runtime_error with
// SQLite's text.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zudu::plugin {

class SqliteDatabase {
  public:
    enum class Mode { ReadOnly, ReadWrite };
    SqliteDatabase(const std::filesystem::path& file, Mode mode);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* Handle() const { return handle_; }
    // Runs statements without parameters or rows (schema, transactions, pragmas).
    void Execute(std::string_view sql) const;
    std::int64_t LastInsertRowId() const { return sqlite3_last_insert_rowid(handle_); }

  private:
    sqlite3* handle_ = nullptr;
};

class SqliteStatement {
  public:
    SqliteStatement(const SqliteDatabase& database, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1. Texts are bound as UTF-8 copies.
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::u16string_view text);
    SqliteStatement& Bind(int index, std::int64_t value);

    // Steps once: true while a row is there.
    bool Step();
    // Steps to the end (statements without rows) and makes the statement ready again.
    void Run();
    // Makes the statement ready for new parameters.
    void Reset();

    std::string Text(int column) const;
    std::u16string Text16(int column) const;
    std::int64_t Integer(int column) const;

  private:
    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace zudu::plugin
