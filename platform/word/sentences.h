#pragma once

// Word's sentences over a story text (paragraph mark U+000D, cell end U+000D U+0007).
//
// A sentence ends
// - after an end mark (".", "!", "?", "。", "！", "？"), any further end marks and closing quotes
//   or brackets, and the blanks that follow: the blanks belong to the sentence;
// - or with its paragraph: the paragraph mark, and the U+0007 of a cell end, belong to it.
// A Latin end mark ends a sentence only when a blank, a paragraph mark or the end of the text
// follows, so "3.5", "e.g.," and "www.example.com" stay inside their sentence. Abbreviations are
// not recognised: "e.g. this" and "Mr. Smith" end a sentence after "e.g. " and "Mr. ". The
// full-width marks end a sentence by themselves, since Chinese and Japanese text puts no blank
// after them. When the blanks after an end mark run up to a paragraph mark, that mark still
// belongs to the sentence.
//
// Blanks are the space, the tab, the no-break space, the ideographic space and the manual line
// break (U+000B).

#include <cstddef>
#include <string_view>
#include <vector>

namespace zudu::word {

struct SentenceSpan {
    std::size_t start;
    std::size_t end;
};

// The sentence that holds position pos. A position at or past the end of the text belongs to
// the last sentence; an empty text has the one empty sentence [0, 0).
SentenceSpan SentenceAt(std::u16string_view text, std::size_t pos);

// Every sentence of the text in order; together they cover it without gaps (an empty text has
// none).
std::vector<SentenceSpan> Sentences(std::u16string_view text);

// The sentences a range touches, each one whole, as Word's Range.Sentences lists them: the
// first holds `from`; an empty range gives the one sentence that holds it.
std::vector<SentenceSpan> SentencesOverlapping(std::u16string_view text, std::size_t from,
                                               std::size_t to);

// Where the sentence that begins at `start` ends.
std::size_t SentenceEnd(std::u16string_view text, std::size_t start);

}  // namespace zudu::word
