#pragma once

// What a statement gives back, read whole: the column names and every row. Values keep SQLite's
// storage class; text comes as the 8-bit bytes the connection hands out.

#include <cstdint>
#include <string>
#include <vector>

namespace zudu::data {

struct FieldValue {
    enum class Kind { Null, Integer, Float, Text, Blob };

    Kind kind = Kind::Null;
    std::int64_t integer = 0;  // for Kind::Integer
    std::string bytes;         // every kind but Null: the value as text (numbers in decimal)
};

struct ResultSet {
    std::vector<std::string> columns;
    std::vector<std::vector<FieldValue>> rows;
    int changes = 0;  // rows inserted, changed or deleted by all the statements together
};

}  // namespace zudu::data
