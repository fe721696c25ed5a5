#pragma once

// Changes to a story, made in its XML: runs are split where a change of formatting begins or
// ends, text goes into the run whose formatting it takes, paragraphs split and merge as Word's
// paragraph marks come and go. Every function leaves the story's index rebuilt.

#include <cstddef>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

#include "platform/word/char_format.h"
#include "platform/word/story.h"

namespace zudu::word {

// Formats every character of [start, end); paragraph marks inside take it too, as in Word.
void ApplyFontToRange(Story& story, std::size_t start, std::size_t end, const FontChange& change,
                      const BorderDefaults& borders);

// The character formatting of a segment: its run's, or for a mark its paragraph mark's.
CharFormat SegmentFormat(const Segment& segment, const WordNames& names);

// The formats of the characters of [start, end); for an empty range the format that typing at
// start would take.
std::vector<CharFormat> FormatsInRange(const Story& story, std::size_t start, std::size_t end);

// Types text at pos with the formatting of the character before it (or after it at the start of
// a paragraph) changed by pending. "\r" and "\n" make paragraphs, "\t" tabs, "\v" line breaks;
// other control characters cannot stand in a document and are left out. Returns the number of
// positions inserted.
std::size_t InsertText(Story& story, std::size_t pos, std::u16string_view text,
                       const FontChange& pending, const BorderDefaults& borders);

// Inserts a copy of a run child (a w:drawing, say) as one character at pos.
std::size_t InsertRunElement(Story& story, std::size_t pos, pugi::xml_node element,
                             const FontChange& pending, const BorderDefaults& borders);

// Splits the paragraph at pos: the text before pos becomes a paragraph of its own.
std::size_t InsertParagraphMark(Story& story, std::size_t pos);

// Deletes [start, end). Cell and row ends, and the story's last paragraph mark, stay: Word never
// deletes them. Returns the number of positions removed.
std::size_t DeleteRange(Story& story, std::size_t start, std::size_t end);

// Where text typed at pos really goes: inside a cell or row end pair it goes before the pair,
// and nothing goes behind the story's last paragraph mark.
std::size_t NormalizeInsertPosition(const Story& story, std::size_t pos);

}  // namespace zudu::word
