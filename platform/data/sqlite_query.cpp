#include "platform/data/sqlite_query.h"

#include <charconv>

#include "platform/data/database_error.h"
#include "platform/data/sqlite_db.h"
#include "platform/text/trim.h"

namespace zudu::data {

std::int64_t TField::AsInteger() const {
    switch (value_.kind) {
        case FieldValue::Kind::Null:
            return 0;
        case FieldValue::Kind::Integer:
            return value_.integer;
        default:
            break;
    }
    const std::string& text = value_.bytes;
    std::int64_t number = 0;
    const char* first = text.data();
    if (!text.empty() && text.front() == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw DatabaseError("'" + text + "' is not a valid integer value");
    }
    return number;
}

void TASQLite3Query::Open() {
    if (active_)
        return;
    result_ = RequireConnection().Execute(sql_.Text());
    current_ = 0;
    active_ = true;
}

void TASQLite3Query::ExecSQL() {
    rowsAffected_ = RequireConnection().Execute(sql_.Text()).changes;
}

void TASQLite3Query::Close() {
    active_ = false;
    result_ = ResultSet{};
    current_ = 0;
}

void TASQLite3Query::Next() {
    if (!Eof())
        ++current_;
}

TField TASQLite3Query::FieldByName(std::string_view name) const {
    const std::string wanted = text::AsciiUpperCase(name);
    for (std::size_t column = 0; column < result_.columns.size(); ++column) {
        if (text::AsciiUpperCase(result_.columns[column]) != wanted)
            continue;
        FieldValue value;
        if (!Eof())
            value = result_.rows[current_][column];
        return TField(result_.columns[column], std::move(value));
    }
    throw DatabaseError("Field '" + std::string(name) + "' not found");
}

TASQLite3DB& TASQLite3Query::RequireConnection() const {
    if (connection_ == nullptr)
        throw DatabaseError("No database connection");
    return *connection_;
}

}  // namespace zudu::data
