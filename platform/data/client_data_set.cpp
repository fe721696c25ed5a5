/*
 * Keeps field definitions, posted records, one pending record and a cursor, and turns the text
 * given to a field into a typed value. Append starts a record, SetFieldText or SetFieldNull fill
 * it through Convert, and Post stores it. Reading goes through Current, which checks that the set
 * is open and the index is valid, and yields null past the last record. Numbers are parsed
 * strictly from ASCII text, and String and WideString fields are cut to their size.
 */
#include "platform/data/client_data_set.h"

#include <charconv>
#include <cmath>

#include "platform/text/code_page.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace zudu::data {
namespace {

std::string Ascii(const std::u16string& text) {
    std::string bytes;
    for (const char16_t unit : text) {
        // Any unit above 0x7F makes the whole result empty, which the parsers then reject, so
        // full-width digits fail instead of being partly read.
        if (unit > 0x7F)
            return {};
        bytes.push_back(static_cast<char>(unit));
    }
    return bytes;
}

std::string Quoted(const std::u16string& text) {
    return "'" + text::ToUtf8(text) + "'";
}

// The length of the first `size` units of the text, less one where they would end on the first
// half of a surrogate pair: a character is kept whole or not at all.
size_t KeptLength(std::u16string_view text, size_t size) {
    // Example: for the units a, b, high half, low half with size 3, unit 2 is a high half and unit
    // 3 a low half, so 2 is returned. A size at or past the end never splits.
    const bool splitsPair = size > 0 && size < text.size() && text[size - 1] >= 0xD800 &&
                            text[size - 1] <= 0xDBFF && text[size] >= 0xDC00 &&
                            text[size] <= 0xDFFF;
    return splitsPair ? size - 1 : size;
}

}  // namespace

std::int64_t ParseInteger(const std::u16string& text) {
    const std::string bytes = Ascii(text);
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    // from_chars accepts a leading '-' but not '+', so the plus sign is stepped over here.
    if (begin != end && *begin == '+')
        ++begin;
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // An empty result covers both empty and non-ASCII input. A text like "12a" fails because
    // parsing stops short of the end, and out-of-range values fail through the error code; no
    // white space is trimmed here.
    if (bytes.empty() || error != std::errc() || stop != end)
        throw DataSetError(Quoted(text) + " is not a valid integer value");
    return value;
}

namespace {

double ParseFloat(const std::u16string& text) {
    // Unlike ParseInteger, the text first passes through TrimWhiteAndControl.
    const std::string bytes = Ascii(text::TrimWhiteAndControl(text));
    double value = 0;
    const auto [stop, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    // from_chars can read "inf" and "nan", and the isfinite check rejects them, so only finite
    // values are stored.
    if (bytes.empty() || error != std::errc() || stop != bytes.data() + bytes.size() ||
        !std::isfinite(value))
        throw DataSetError(Quoted(text) + " is not a valid floating point value");
    return value;
}

std::u16string NumberText(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes the shortest text that reads back as the same double; if it fails, the
    // length 0 yields an empty string.
    return text::AnsiToWide(std::string_view(buffer, error == std::errc() ? end - buffer : 0));
}

}  // namespace

void ClientDataSet::CreateDataSet() {
    records_.clear();
    pending_.reset();
    cursor_ = 0;
    active_ = true;
}

// Only records and the pending record are dropped, and defs_ stays, so CreateDataSet can reopen
// with the same fields.
void ClientDataSet::Close() {
    records_.clear();
    pending_.reset();
    cursor_ = 0;
    active_ = false;
}

void ClientDataSet::CopyFrom(const ClientDataSet& other) {
    // The other set's definitions replace these, any unposted record here is discarded, and cursor
    // 0 makes the first record current.
    defs_ = other.defs_;
    records_ = other.records_;
    pending_.reset();
    cursor_ = 0;
    active_ = true;
}

void ClientDataSet::CheckActive() const {
    if (!active_)
        throw DataSetError("Cannot perform this operation on a closed dataset");
}

void ClientDataSet::Append() {
    CheckActive();
    // The new record holds one null per defined field, so fields never set are stored as null; a
    // second Append replaces an unposted record.
    pending_.emplace(defs_.size());
}

FieldValue16 ClientDataSet::Convert(const FieldDef& def, const std::u16string& text) const {
    switch (def.Type) {
        case FieldType::Integer:
            return ParseInteger(text);
        case FieldType::Float:
            return ParseFloat(text);
        case FieldType::String:
        case FieldType::Memo: {
            // What an 8-bit field keeps: the text as the system code page holds it, which on
            // Linux (UTF-8) is the text as it is.
            std::u16string kept = text;
            // Size counts UTF-16 units. Example: Size 5 on "abcd" followed by a surrogate pair (6
            // units) keeps KeptLength = 4 units, "abcd". A Memo is never cut.
            if (def.Type == FieldType::String && kept.size() > static_cast<size_t>(def.Size))
                kept.resize(KeptLength(kept, static_cast<size_t>(def.Size)));
            return kept;
        }
        case FieldType::WideString:
        case FieldType::WideMemo:
            break;
    }
    // A WideString is cut at exactly Size units, and a WideMemo is kept whole.
    if (def.Type == FieldType::WideString && text.size() > static_cast<size_t>(def.Size))
        return text.substr(0, def.Size);
    return text;
}

void ClientDataSet::SetFieldText(int fieldNo, const std::u16string& text) {
    if (!pending_)
        throw DataSetError("Dataset not in edit or insert mode");
    // When Convert throws, nothing is assigned, so the field keeps its earlier value.
    if (fieldNo < 0 || fieldNo >= FieldCount())
        throw DataSetError("Field index out of range");
    (*pending_)[fieldNo] = Convert(defs_[fieldNo], text);
}

void ClientDataSet::SetFieldNull(int fieldNo) {
    if (!pending_)
        throw DataSetError("Dataset not in edit or insert mode");
    if (fieldNo < 0 || fieldNo >= FieldCount())
        throw DataSetError("Field index out of range");
    (*pending_)[fieldNo] = std::monostate{};
}

void ClientDataSet::Post() {
    if (!pending_)
        throw DataSetError("Dataset not in edit or insert mode");
    records_.push_back(std::move(*pending_));
    pending_.reset();
    // The posted record becomes the current one.
    cursor_ = static_cast<int>(records_.size()) - 1;
}

void ClientDataSet::First() {
    cursor_ = 0;
}

void ClientDataSet::Next() {
    // The cursor stops at one past the last record, which Eof reports, and never goes beyond it.
    if (cursor_ < static_cast<int>(records_.size()))
        ++cursor_;
}

bool ClientDataSet::Eof() const {
    // A closed set is always at its end, whatever cursor_ holds.
    return !active_ || cursor_ >= static_cast<int>(records_.size());
}

int ClientDataSet::FindField(const std::string& name) const {
    // Only ASCII letters are folded, and the first matching definition wins when names repeat.
    const std::string wanted = text::AsciiUpperCase(name);
    for (size_t i = 0; i < defs_.size(); ++i)
        if (text::AsciiUpperCase(defs_[i].Name) == wanted)
            return static_cast<int>(i);
    return -1;
}

int ClientDataSet::FieldByName(const std::string& name) const {
    const int index = FindField(name);
    if (index < 0)
        throw DataSetError("Field '" + name + "' not found");
    return index;
}

const FieldValue16& ClientDataSet::Current(int fieldNo) const {
    CheckActive();
    if (fieldNo < 0 || fieldNo >= FieldCount())
        throw DataSetError("Field index out of range");
    static const FieldValue16 kNull;
    // Past the end, as on an empty set or after Next on the last record, every field reads as null
    // instead of throwing.
    if (cursor_ >= static_cast<int>(records_.size()))
        return kNull;  // an empty data set reads as a record of nulls
    return records_[cursor_][fieldNo];
}

bool ClientDataSet::IsNull(int fieldNo) const {
    return std::holds_alternative<std::monostate>(Current(fieldNo));
}

std::u16string ClientDataSet::AsString(int fieldNo) const {
    const FieldValue16& value = Current(fieldNo);
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return text::AnsiToWide(std::to_string(*number));
    if (const auto* number = std::get_if<double>(&value))
        return NumberText(*number);
    if (const auto* textValue = std::get_if<std::u16string>(&value))
        return *textValue;
    return {};
}

std::int64_t ClientDataSet::AsInteger(int fieldNo) const {
    const FieldValue16& value = Current(fieldNo);
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return *number;
    if (const auto* number = std::get_if<double>(&value))
        return static_cast<std::int64_t>(std::llround(*number));
    if (const auto* textValue = std::get_if<std::u16string>(&value))
        return ParseInteger(*textValue);
    return 0;
}

}  // namespace zudu::data
