#pragma once

// How the text of an INI file is stored. A file that starts with a byte-order mark is read and
// written in the encoding the mark names; a file without one is read in the encoding its owner
// expects (see profile_file.h). Lines are decoded one by one, so that a line the program does not
// change is written back with exactly the bytes it had.

#include <string>
#include <string_view>

namespace zudu::ini {

enum class FileEncoding { CodePage936, Utf8, Utf16Le, Utf16Be };

// The byte-order mark at the start of `bytes`, if any: its encoding and its length.
struct ByteOrderMark {
    FileEncoding encoding = FileEncoding::CodePage936;
    size_t length = 0;
};
ByteOrderMark DetectByteOrderMark(std::string_view bytes);

// The byte-order mark of `encoding` (none for code page 936).
std::string ByteOrderMarkBytes(FileEncoding encoding);

// Bytes per code unit: 2 for the UTF-16 forms, 1 otherwise.
size_t UnitWidth(FileEncoding encoding);

// The code unit that starts at `offset` (which must leave room for a whole unit).
char16_t UnitAt(std::string_view bytes, size_t offset, FileEncoding encoding);

std::u16string DecodeText(std::string_view bytes, FileEncoding encoding);
std::string EncodeText(std::u16string_view text, FileEncoding encoding);

// True when every character of `text` survives a round trip through `encoding`.
bool CanHold(FileEncoding encoding, std::u16string_view text);

}  // namespace zudu::ini
