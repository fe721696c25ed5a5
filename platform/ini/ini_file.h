#pragma once

// INI files with the behaviour of the Windows profile routines, as the program's settings files
// need it:
//   - every call reads the file anew (nothing is cached), and every write rewrites it at once;
//   - section and key names match without regard to letter case; values lose the blanks around
//     them and one pair of surrounding quotes;
//   - a missing file reads as empty, and the first write creates it;
//   - a write changes only the lines it is about (see profile_document.h) and replaces the file
//     in one step (see atomic_file.h); writes of one process to any INI file take turns, so two
//     threads never lose each other's changes;
//   - a failed write raises IniWriteError ("Unable to write to <file>").
//
// Two kinds, which differ in what reaches the file:
//   - IniFile, the 8-bit kind ("config.ini"): the file is code page 936 text. Every name and value
//     passes through code page 936, so a character it lacks is stored as "?", as it is by the
//     8-bit routines that the file was made for.
//   - WideIniFile, the UTF-16 kind (the login ".Cfg" file): names and values are kept whole.
//     The Windows wide routines treat a file as UTF-16 only when it starts with the UTF-16
//     byte-order mark; any other file, and every file they create, is read and written in the
//     8-bit system code page, which loses every character that code page lacks. Here a file
//     without a byte-order mark is read as UTF-8 when it is valid UTF-8 and as code page 936
//     otherwise (a file carried over from Windows), and a new file is UTF-8 with "\n" line
//     endings, the native form on Linux. A code page 936 file keeps its encoding until a value
//     it cannot hold is written; the whole file then turns UTF-8, so nothing is lost.
// Both kinds honour a byte-order mark (UTF-8, UTF-16 little- or big-endian) and keep it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/file_encoding.h"
#include "platform/ini/ini_error.h"

namespace zudu::ini {

class ProfileDocument;

class ProfileFile {
  public:
    const std::filesystem::path& FileName() const { return fileName_; }

    std::u16string ReadString(std::u16string_view section, std::u16string_view ident,
                              std::u16string_view defaultValue) const;
    // A value that is not a number (see profile_integer.h) reads as the default.
    int32_t ReadInteger(std::u16string_view section, std::u16string_view ident,
                        int32_t defaultValue) const;
    // An integer other than 0 is true; a value that is not a number ("False" included) reads as
    // the default.
    bool ReadBool(std::u16string_view section, std::u16string_view ident, bool defaultValue) const;

    void WriteString(std::u16string_view section, std::u16string_view ident,
                     std::u16string_view value);
    // In decimal: 0xFF000000 is written as -16777216.
    void WriteInteger(std::u16string_view section, std::u16string_view ident, int32_t value);
    // As "1" or "0".
    void WriteBool(std::u16string_view section, std::u16string_view ident, bool value);

    // True when the section holds at least one key: like the profile routines, this cannot tell
    // an empty section from a missing one.
    bool SectionExists(std::u16string_view section) const;
    bool ValueExists(std::u16string_view section, std::u16string_view ident) const;
    // The key names of the section, in file order, spelled as in the file.
    std::vector<std::u16string> ReadSection(std::u16string_view section) const;
    // The names of all sections, in file order.
    std::vector<std::u16string> ReadSections() const;

    // Removing what is not there changes nothing and is no error.
    void EraseSection(std::u16string_view section);
    void DeleteKey(std::u16string_view section, std::u16string_view ident);

  protected:
    enum class Kind { Ansi, Wide };
    ProfileFile(std::filesystem::path fileName, Kind kind);

  private:
    // A caller's text as the file would hold it; names also lose the blanks around them.
    std::u16string Stored(std::u16string_view text) const;
    std::u16string Name(std::u16string_view name) const;
    ProfileDocument Load() const;
    // Loads the file, applies `edit` (which tells whether it changed anything) and writes the
    // result back, all in one turn.
    template <typename Edit>
    void Change(Edit edit);

    std::filesystem::path fileName_;
    Kind kind_;
};

// The 8-bit kind: code page 936 text.
class IniFile final : public ProfileFile {
  public:
    explicit IniFile(std::filesystem::path fileName)
        : ProfileFile(std::move(fileName), Kind::Ansi) {}
};

// The UTF-16 kind: names and values are kept whole.
class WideIniFile final : public ProfileFile {
  public:
    explicit WideIniFile(std::filesystem::path fileName)
        : ProfileFile(std::move(fileName), Kind::Wide) {}
};

}  // namespace zudu::ini
