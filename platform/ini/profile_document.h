#pragma once

// The text of one INI file, line by line, as the profile routines see it:
//   - "[name]" starts a section (a missing "]" lets the name run to the end of the line);
//   - "name=value" is a key of the section above it; blanks around the name and the value do
//     not count, and one pair of matching quotes (' or ") around the value is dropped;
//   - a line starting with ";" is a comment, and every other line is kept but means nothing.
// Lines before the first section belong to no section. Of two sections (or two keys in one
// section) with the same name, only the first is read or changed; listings name both.
//
// Edits touch only the lines they are about; every other line keeps its bytes and its line
// ending, so comments, order, blank lines and lines this reader does not understand survive.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/file_encoding.h"

namespace zudu::ini {

class ProfileDocument {
  public:
    // `bytes` is the whole file; a byte-order mark at its start decides the encoding, and
    // `encodingWithoutMark` is used when there is none. `newLine` ends lines that edits add when
    // the file has no line break of its own to copy.
    ProfileDocument(std::string_view bytes, FileEncoding encodingWithoutMark,
                    std::u16string_view newLine);

    FileEncoding Encoding() const { return encoding_; }

    std::optional<std::u16string> Value(std::u16string_view section, std::u16string_view key) const;
    std::vector<std::u16string> KeyNames(std::u16string_view section) const;
    std::vector<std::u16string> SectionNames() const;

    // A key that exists gets its new value on its own line; a new key goes after the last
    // non-blank line of its section; a new section goes to the end of the file.
    void SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    // Each returns false when there was nothing to remove.
    bool RemoveKey(std::u16string_view section, std::u16string_view key);
    bool RemoveSection(std::u16string_view section);

    // Writes every line anew in `encoding` (the byte-order mark, if any, follows suit).
    void Reencode(FileEncoding encoding);

    std::string Bytes() const;

  private:
    struct Line {
        std::string raw;      // the line's bytes without its line ending
        std::string ending;   // "\r\n", "\n" (in the file's encoding) or empty at the end
        std::u16string text;  // the decoded line
    };
    struct Range {
        size_t begin;  // the section's header line
        size_t end;    // one past its last line
    };

    std::optional<Range> FindSection(std::u16string_view section) const;
    std::optional<size_t> FindKey(const Range& range, std::u16string_view key) const;
    Line MakeLine(std::u16string_view text) const;
    void InsertLine(size_t index, std::u16string_view text);

    FileEncoding encoding_;
    bool hasMark_ = false;
    std::u16string newLine_;
    std::vector<Line> lines_;
};

}  // namespace zudu::ini
