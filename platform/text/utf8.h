#pragma once

// UTF-8 as the program writes it into SQL statements and HTTP requests: made one UTF-16 unit at a
// time, so that each half of a surrogate pair becomes its own three-byte sequence. The decoder
// reads that form back, and ordinary UTF-8 (four-byte sequences give a surrogate pair) as well.

#include <string>
#include <string_view>

namespace zudu::text {

// Each UTF-16 unit in turn: below 0x80 one byte, below 0x800 two bytes, any other unit three.
std::string EncodeUtf8PerUnit(std::u16string_view wide);

// One-, two- and three-byte sequences give one unit, four-byte sequences a surrogate pair. A byte
// that starts no valid sequence gives U+FFFD and decoding goes on with the next byte.
std::u16string DecodeUtf8(std::string_view utf8);

// True for strict UTF-8: no overlong forms, no encoded surrogates, nothing above U+10FFFF,
// nothing cut short. Plain ASCII passes.
bool IsStrictUtf8(std::string_view bytes);

// Standard UTF-8 (a surrogate pair becomes one four-byte sequence): for file names, program
// arguments and other text that leaves the program for the operating system.
std::string ToUtf8(std::u16string_view wide);
inline std::u16string FromUtf8(std::string_view utf8) {
    return DecodeUtf8(utf8);
}

}  // namespace zudu::text
