#pragma once

// An in-memory data set in the role of TClientDataSet: field definitions, records held in
// memory, a cursor, and typed access to the fields of the current record.
//
// - Define the fields, then CreateDataSet(); Close() drops the records and the fields' storage
//   and leaves the definitions. A closed data set has no records and no cursor.
// - Append() starts a new record at the end, SetFieldText()/SetFieldNull() fill it, Post() adds
//   it. A value that does not fit its field (text in an integer or float field) throws
//   DataSetError with the conversion's message; string fields keep at most their size.
// - Texts are UTF-16; the 8-bit kinds (String, Memo) hold what the system code page can hold,
//   which on Linux (UTF-8) is every character.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace zudu::data {

class DataSetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A decimal integer with an optional sign, nothing around it; throws DataSetError
// "'<text>' is not a valid integer value" otherwise.
std::int64_t ParseInteger(const std::u16string& text);

enum class FieldType { Integer, Float, String, WideString, Memo, WideMemo };

struct FieldDef {
    std::string Name;
    FieldType Type = FieldType::String;
    int Size = 255;  // characters, for String and WideString
};

// A stored value: null, a number, or a text.
using FieldValue16 = std::variant<std::monostate, std::int64_t, double, std::u16string>;

class ClientDataSet {
  public:
    std::vector<FieldDef>& FieldDefs() { return defs_; }
    const std::vector<FieldDef>& FieldDefs() const { return defs_; }

    void CreateDataSet();
    void Close();
    bool Active() const { return active_; }

    // Copies another data set's fields and records and opens on them (first record current).
    void CopyFrom(const ClientDataSet& other);

    void Append();
    void SetFieldText(int fieldNo, const std::u16string& text);
    void SetFieldNull(int fieldNo);
    void Post();

    int FieldCount() const { return static_cast<int>(defs_.size()); }
    int RecordCount() const { return active_ ? static_cast<int>(records_.size()) : 0; }
    void First();
    void Next();
    bool Eof() const;
    int RecNo() const { return cursor_; }  // from 0

    // Index of the field of that name (without regard to ASCII case), -1 when none.
    int FindField(const std::string& name) const;
    // Throws DataSetError "Field '<name>' not found".
    int FieldByName(const std::string& name) const;

    bool IsNull(int fieldNo) const;
    std::u16string AsString(int fieldNo) const;
    // Throws DataSetError for a text that is no integer.
    std::int64_t AsInteger(int fieldNo) const;

  private:
    const FieldValue16& Current(int fieldNo) const;
    void CheckActive() const;
    FieldValue16 Convert(const FieldDef& def, const std::u16string& text) const;

    std::vector<FieldDef> defs_;
    std::vector<std::vector<FieldValue16>> records_;
    std::optional<std::vector<FieldValue16>> pending_;
    int cursor_ = 0;
    bool active_ = false;
};

}  // namespace zudu::data
