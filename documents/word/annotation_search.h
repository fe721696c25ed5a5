#pragma once

// The search that every annotation operation repeats from the start of the document to its end:
// each search looks for the text of the previous match (at first the given text), forward from the
// selection, stopping at the end of the document, and selects what it finds.

#include <string>

namespace zudu::word {
class Application;
}  // namespace zudu::word

namespace zudu {

// Longer paragraphs are sought by their first and last kLongTextEdge characters with anything
// between, which also keeps the Find text within what the engine accepts.
inline constexpr std::size_t kLongTextLimit = 220;
inline constexpr std::size_t kLongTextEdge = 100;

class AnnotationSearch {
  public:
    enum class LongText { AsTyped, ByItsEdges };

    AnnotationSearch(word::Application& application, std::u16string text, bool wholeWord,
                     LongText longText);

    // One search. Whole-word matching, wildcards and wrapping are set every time, since the
    // engine's Find settings persist between calls; every other setting keeps its value.
    bool Next();
    // The text of the last match: what the next search looks for.
    const std::u16string& Text() const { return text_; }

    // The Find text for `text`, and whether it is a wildcard pattern.
    static std::u16string FindText(const std::u16string& text, LongText longText, bool& wildcards);

  private:
    word::Application& application_;
    std::u16string text_;
    bool wholeWord_;
    LongText longText_;
};

// Whether a text is sought as a whole word: only when its 8-bit form is plain ASCII.
bool WholeWordForAscii(const std::u16string& text);

}  // namespace zudu
