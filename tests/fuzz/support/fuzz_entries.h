#pragma once

// The entry functions of the fuzz targets. Each takes one input of any bytes and runs it through
// the code that reads outside input; the only failure it may meet is the error that code
// promises for bad input (anything else, a crash, a hang or another exception, is a fault).
// The libFuzzer targets call them, and the corpus test runs every seed input through them once.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zudu::fuzz {

// A file of these bytes opened as a document; when it opens, its text, sentences and a save.
void DocumentOpen(const std::uint8_t* data, std::size_t size);
// First line: an element id; the rest: an HTML page whose element's text is read.
void PageText(const std::uint8_t* data, std::size_t size);
// First byte: the encoding assumed without a byte-order mark; the rest: an INI file, listed,
// read, edited and written back.
void IniReaders(const std::uint8_t* data, std::size_t size);
// The bytes as code page 936 text and, in pairs, as UTF-16 units, converted both ways.
void CodePages(const std::uint8_t* data, std::size_t size);
// First byte: the Find options (bit 16: the first match is also sought by the search compiled to
// machine code, which must find the same); then a Find text and the text searched, as UTF-16LE
// units separated by a zero unit. Every match is found and its replacement expanded.
void WordFind(const std::uint8_t* data, std::size_t size);
// The bytes as the numbering part of a document whose paragraphs use lists 1 to 3 at levels 0 to
// 8; the list numbers are turned into text.
void ListNumbers(const std::uint8_t* data, std::size_t size);

// First byte even: the bytes after it as a reply of the database interface, read into data sets;
// odd: as a reply of the full-text search, read into hits.
void PlatformReplies(const std::uint8_t* data, std::size_t size);

// The bytes as a translation memory (TMX) and as a termbase (TBX) file, every unit or entry read.
// The readers run on a thread with a small stack, as look-up threads may have: a reader that
// recursed with the file's nesting would overflow it on a seed of modest size.
void TmxReader(const std::uint8_t* data, std::size_t size);
void TbxReader(const std::uint8_t* data, std::size_t size);

// The bytes as a DICT server's answer to DEFINE, its lines ending in CR LF, read into
// definitions.
void DictAnswers(const std::uint8_t* data, std::size_t size);

// The bytes as the JSON answer of an online translation service, read as each engine reads its
// service's: the translation, the lines of a translation, the error message and Baidu's
// dictionary resource.
void EngineAnswers(const std::uint8_t* data, std::size_t size);

}  // namespace zudu::fuzz
