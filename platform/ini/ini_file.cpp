#include "platform/ini/ini_file.h"

#include <mutex>

#include "platform/ini/atomic_file.h"
#include "platform/ini/profile_document.h"
#include "platform/ini/profile_integer.h"
#include "platform/ini/profile_names.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"

namespace zudu::ini {
namespace {

// Every INI write of the process loads, edits and replaces its file in this one turn, so that
// no writer replaces a file with a copy made before another writer's change.
std::mutex& WriteTurn() {
    static std::mutex turn;
    return turn;
}

}  // namespace

ProfileFile::ProfileFile(std::filesystem::path fileName, Kind kind)
    : fileName_(std::move(fileName)), kind_(kind) {}

std::u16string ProfileFile::Stored(std::u16string_view text) const {
    text = UpToFirstZero(text);
    if (kind_ == Kind::Ansi)
        return text::AnsiToWide(text::WideToAnsi(text));
    return std::u16string(text);
}

std::u16string ProfileFile::Name(std::u16string_view name) const {
    return std::u16string(TrimProfileBlanks(Stored(name)));
}

ProfileDocument ProfileFile::Load() const {
    const std::string bytes = ReadWholeFile(fileName_).value_or(std::string());
    if (kind_ == Kind::Ansi)
        return ProfileDocument(bytes, FileEncoding::CodePage936, u"\r\n");
    const FileEncoding withoutMark =
        text::IsStrictUtf8(bytes) ? FileEncoding::Utf8 : FileEncoding::CodePage936;
    return ProfileDocument(bytes, withoutMark, u"\n");
}

template <typename Edit>
void ProfileFile::Change(Edit edit) {
    const std::lock_guard<std::mutex> turn(WriteTurn());
    ProfileDocument document = Load();
    if (edit(document) && !ReplaceWholeFile(fileName_, document.Bytes()))
        throw IniWriteError(fileName_);
}

std::u16string ProfileFile::ReadString(std::u16string_view section, std::u16string_view ident,
                                       std::u16string_view defaultValue) const {
    // The profile routines answer an empty key name with the default, whatever the file holds.
    const std::u16string keyName = Name(ident);
    if (keyName.empty())
        return Stored(defaultValue);
    return Load().Value(Name(section), keyName).value_or(Stored(defaultValue));
}

int32_t ProfileFile::ReadInteger(std::u16string_view section, std::u16string_view ident,
                                 int32_t defaultValue) const {
    return ParseIntegerValue(ReadString(section, ident, u"")).value_or(defaultValue);
}

bool ProfileFile::ReadBool(std::u16string_view section, std::u16string_view ident,
                           bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void ProfileFile::WriteString(std::u16string_view section, std::u16string_view ident,
                              std::u16string_view value) {
    const std::u16string sectionName = Name(section);
    const std::u16string keyName = Name(ident);
    const std::u16string stored = Stored(UpToFirstLineBreak(UpToFirstZero(value)));
    Change([&](ProfileDocument& document) {
        if (!CanHold(document.Encoding(), sectionName + keyName + stored))
            document.Reencode(FileEncoding::Utf8);
        document.SetValue(sectionName, keyName, stored);
        return true;
    });
}

void ProfileFile::WriteInteger(std::u16string_view section, std::u16string_view ident,
                               int32_t value) {
    WriteString(section, ident, FormatIntegerValue(value));
}

void ProfileFile::WriteBool(std::u16string_view section, std::u16string_view ident, bool value) {
    WriteString(section, ident, value ? u"1" : u"0");
}

bool ProfileFile::SectionExists(std::u16string_view section) const {
    return !ReadSection(section).empty();
}

bool ProfileFile::ValueExists(std::u16string_view section, std::u16string_view ident) const {
    return Load().Value(Name(section), Name(ident)).has_value();
}

std::vector<std::u16string> ProfileFile::ReadSection(std::u16string_view section) const {
    return Load().KeyNames(Name(section));
}

std::vector<std::u16string> ProfileFile::ReadSections() const {
    return Load().SectionNames();
}

void ProfileFile::EraseSection(std::u16string_view section) {
    const std::u16string sectionName = Name(section);
    Change([&](ProfileDocument& document) { return document.RemoveSection(sectionName); });
}

void ProfileFile::DeleteKey(std::u16string_view section, std::u16string_view ident) {
    const std::u16string sectionName = Name(section);
    const std::u16string keyName = Name(ident);
    Change([&](ProfileDocument& document) { return document.RemoveKey(sectionName, keyName); });
}

}  // namespace zudu::ini
