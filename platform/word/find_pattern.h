#pragma once

// Word's Find over a story text: literal search (case-insensitive unless asked otherwise, whole
// words on request) and Word's wildcard language, both run by PCRE2 over UTF-16 code units.
//
// Choices where Word leaves room:
// - Positions are UTF-16 offsets, as Word's character positions are. "?" and "[!...]" take a
//   surrogate pair as one character; everything else works unit by unit.
// - A word character is a letter, a combining mark, a number or "_". A word boundary lies where a
//   word character meets a non-word character, and also where CJK text (Han, kana, Hangul) meets
//   other word characters, so "bank" is a whole word in "使用bank账户". A hyphen separates words:
//   "e-mail" is a whole word in "e-mail," but not in "e-mails".
// - A literal Find text is taken as it is: caret codes such as "^p" are not read in it, because
//   the program only ever searches for document text, in which a caret is an ordinary character.
// - With wildcards, MatchCase and MatchWholeWord are ignored (Word greys them out): the match is
//   case-sensitive and "<" and ">" mark word edges.
// - "*" is the shortest run of any characters, paragraph marks included; "@" and "{n,m}" repeat
//   the item before them as often as they can.
// - A match is never empty, and a match lies wholly inside [from, to); word edges at the ends of
//   the range still look at the characters outside it.
// - Matching backtracks: a repeat over a long run that fails late ("a@c" over a million "a")
//   costs time growing with the square of the run. The program's own patterns are literals
//   joined by "*", which stay linear.

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zudu::word {

// Word refuses a longer Find or Replace text.
inline constexpr std::size_t kMaxFindTextLength = 255;

// A Find or Replace text Word would refuse; the message says why, in words a user can follow.
class FindPatternError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct FindOptions {
    bool matchCase = false;
    bool matchWholeWord = false;
    bool matchWildcards = false;
    bool forward = true;
};

// What one "( )" group of a wildcard pattern took; a group that took part in no match keeps
// matched false.
struct CapturedGroup {
    bool matched = false;
    std::size_t start = 0;
    std::size_t end = 0;
};

struct TextMatch {
    std::size_t start;
    std::size_t end;
    // Group 1 first; empty for a literal search.
    std::vector<CapturedGroup> groups = {};
};

// One Find text compiled once, to be run over many texts or many positions.
class TextFinder {
  public:
    // Throws FindPatternError for a text longer than kMaxFindTextLength or a wildcard pattern
    // that is not valid. An empty Find text finds nothing. toMachineCode compiles the search
    // to machine code, which pays when it is run many times.
    TextFinder(std::u16string_view pattern, const FindOptions& options, bool toMachineCode = false);

    // Forward: the match with the smallest start in [from, to); backward: the one with the
    // largest start. Out-of-range bounds are clipped to the text.
    std::optional<TextMatch> Find(std::u16string_view text, std::size_t from, std::size_t to) const;

    // Every match in [from, to) from left to right, none overlapping: what replace-all changes.
    std::vector<TextMatch> FindAll(std::u16string_view text, std::size_t from,
                                   std::size_t to) const;

  private:
    struct Compiled;
    std::optional<TextMatch> FirstFrom(std::u16string_view text, std::size_t from,
                                       std::size_t to) const;
    std::optional<TextMatch> LastIn(std::u16string_view text, std::size_t from,
                                    std::size_t to) const;

    std::shared_ptr<const Compiled> compiled_;
    bool forward_ = true;
};

std::optional<TextMatch> FindInText(std::u16string_view text, std::u16string_view pattern,
                                    const FindOptions& options, std::size_t from, std::size_t to);

// The text that replaces a match. Both modes read "^&" (the found text), "^p" (paragraph mark),
// "^t" (tab), "^l" (manual line break), "^^" (a caret) and "^" with a decimal character code.
// With wildcards "\1" to "\9" give a group's text and a backslash before any other character
// makes it literal. Throws FindPatternError for any other caret code or a text that is too long.
std::u16string ExpandReplacement(std::u16string_view replacement, std::u16string_view text,
                                 const TextMatch& match, bool wildcards);

// A wildcard pattern that finds exactly the given text: every character Word's wildcard language
// gives a meaning to is escaped, angle brackets, "@" and "!" included.
std::u16string EscapeWildcardText(std::u16string_view literal);

}  // namespace zudu::word
