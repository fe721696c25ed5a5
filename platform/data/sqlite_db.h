#pragma once

// A connection to one SQLite database file, with the properties the program sets on it. Several
// connections to one file may be open at once, in several threads, each used by one thread at a
// time. No busy time-out is set: a statement that meets another connection's lock fails at once.

#include <string>
#include <string_view>

#include "platform/data/result_set.h"

struct sqlite3;

namespace zudu::data {

class TASQLite3DB {
  public:
    TASQLite3DB() = default;
    ~TASQLite3DB();
    TASQLite3DB(const TASQLite3DB&) = delete;
    TASQLite3DB& operator=(const TASQLite3DB&) = delete;

    // The file name; the folder comes from DefaultDir. Setting it trims blanks and control
    // characters and appends DefaultExt when the name has no extension.
    const std::string& Database() const { return database_; }
    void SetDatabase(std::string_view name);

    // The folder of the database file, with or without a trailing separator.
    const std::string& DefaultDir() const { return defaultDir_; }
    void SetDefaultDir(std::string_view folder) { defaultDir_ = folder; }

    // The extension appended to a database name given without one, such as ".dat".
    const std::string& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(std::string_view extension) { defaultExt_ = extension; }

    // The SQLite library file the program names. SQLite is linked into the program and shared by
    // every connection, so the file is recorded but never loaded.
    const std::string& DriverDLL() const { return driverDll_; }
    void SetDriverDLL(std::string_view file) { driverDll_ = file; }

    // "utf8" or empty: statement text and column text are code page 936 on the program's side and
    // converted to and from UTF-8. Any other value (the program uses "ANSI"): the bytes pass
    // unconverted both ways.
    const std::string& CharacterEncoding() const { return characterEncoding_; }
    void SetCharacterEncoding(std::string_view encoding) { characterEncoding_ = encoding; }

    // False: a missing file is created empty when the connection opens.
    bool MustExist() const { return mustExist_; }
    void SetMustExist(bool mustExist) { mustExist_ = mustExist; }

    // Opening raises DatabaseError with SQLite's text when the file cannot be opened; the
    // connection then stays closed.
    bool Connected() const { return handle_ != nullptr; }
    void SetConnected(bool connected);

    // DefaultDir + Database, as it is opened.
    std::string DatabasePath() const;

    // Runs every statement of `sql` in turn, each to its end, and returns the rows of the last
    // statement that has result columns. Each statement is finalised before this returns, so the
    // connection keeps no lock afterwards. A closed connection is opened first. Errors raise
    // DatabaseError with SQLite's text.
    ResultSet Execute(std::string_view sql);

  private:
    bool ConvertsText() const;
    std::string ToSqliteText(std::string_view text) const;
    std::string FromSqliteText(std::string_view text) const;
    [[noreturn]] void ThrowLastError(int resultCode) const;

    std::string database_;
    std::string defaultDir_;
    std::string defaultExt_;
    std::string driverDll_;
    std::string characterEncoding_;
    bool mustExist_ = false;
    sqlite3* handle_ = nullptr;
};

}  // namespace zudu::data
