#pragma once

// The error a database operation raises. Its text is the one SQLite gives (for example
// "no such table: LabTable" or "database is locked"), so that whoever shows it shows SQLite's own
// words.

#include <stdexcept>
#include <string>

namespace zudu::data {

class DatabaseError : public std::runtime_error {
  public:
    explicit DatabaseError(const std::string& message, int resultCode = 0)
        : std::runtime_error(message), resultCode_(resultCode) {}

    // SQLite's result code, or 0 for errors of the connection layer itself.
    int ResultCode() const { return resultCode_; }

  private:
    int resultCode_;
};

}  // namespace zudu::data
