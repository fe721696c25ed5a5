#pragma once

// A stretch of one story, [Start, End): what Document.Range and Selection.Range give. A range is
// a value; it does not follow later edits (only the selection does).

#include <string>
#include <vector>

#include "platform/word/font.h"
#include "platform/word/text_retrieval.h"

namespace zudu::word {

class DocumentContext;
class Story;
class Range;

class Sentences {
  public:
    Sentences(DocumentContext* document, Story* story,
              std::vector<std::pair<std::size_t, std::size_t>> spans);
    long Count() const { return static_cast<long>(spans_.size()); }
    // Items count from 1.
    word::Range Item(long index) const;

  private:
    DocumentContext* document_;
    Story* story_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
};
// Paragraphs are spans of the same kind.
using Paragraphs = Sentences;
// The sentence rules name a function Sentences too; code that sees both uses this name.
using SentenceCollection = Sentences;

class Field {
  public:
    Field(int type, std::u16string code) : type_(type), code_(std::move(code)) {}
    int Type() const { return type_; }
    const std::u16string& Code() const { return code_; }

  private:
    int type_;
    std::u16string code_;
};

class Fields {
  public:
    explicit Fields(std::vector<Field> fields) : fields_(std::move(fields)) {}
    long Count() const { return static_cast<long>(fields_.size()); }
    const Field& Item(long index) const;

  private:
    std::vector<Field> fields_;
};

class InlineShape;

class InlineShapes {
  public:
    InlineShapes(DocumentContext* document, Story* story, std::vector<std::size_t> positions);
    long Count() const { return static_cast<long>(positions_.size()); }
    InlineShape Item(long index) const;

  private:
    DocumentContext* document_;
    Story* story_;
    std::vector<std::size_t> positions_;
};

class ListFormat {
  public:
    ListFormat(DocumentContext* document, std::size_t start, std::size_t end)
        : document_(document), start_(start), end_(end) {}
    // The automatic numbers of the range's paragraphs become ordinary text.
    void ConvertNumbersToText();

  private:
    DocumentContext* document_;
    std::size_t start_, end_;
};

class Range {
  public:
    Range(DocumentContext* document, Story* story, std::size_t start, std::size_t end);

    long Start() const { return static_cast<long>(start_); }
    long End() const { return static_cast<long>(end_); }
    void SetStart(long start);
    void SetEnd(long end);

    // Leaves hidden text out unless the range's TextRetrievalMode includes it.
    std::u16string Text() const;
    word::TextRetrievalMode& TextRetrievalMode() { return retrievalMode_; }
    // Replaces the range's text; the range then covers the new text.
    void SetText(std::u16string_view text);

    // Makes this range the selection.
    void Select() const;
    // Deletes the range; an empty range deletes the character after it.
    void Delete();
    // Replaces the range with a paragraph mark.
    void InsertParagraph();
    // Puts the range's first picture (or else its text) on the clipboard.
    void Copy() const;

    word::Font Font() const;
    word::Sentences Sentences() const;
    word::Paragraphs Paragraphs() const;
    word::Fields Fields() const;
    word::InlineShapes InlineShapes() const;
    word::ListFormat ListFormat() const;

    DocumentContext* document() const { return document_; }
    Story* story() const { return story_; }

  private:
    DocumentContext* document_;
    Story* story_;
    std::size_t start_;
    std::size_t end_;
    word::TextRetrievalMode retrievalMode_;
};

class InlineShape {
  public:
    InlineShape(DocumentContext* document, Story* story, std::size_t position)
        : range_(document, story, position, position + 1) {}
    word::Range Range() const { return range_; }
    int Type() const;

  private:
    word::Range range_;
};

// Spans of sentences and paragraphs that overlap [start, end) (the one holding start when empty).
std::vector<std::pair<std::size_t, std::size_t>> SentenceSpans(const Story& story,
                                                               std::size_t start, std::size_t end);
std::vector<std::pair<std::size_t, std::size_t>> ParagraphSpans(const Story& story,
                                                                std::size_t start, std::size_t end);
word::Fields FieldsIn(const Story& story, std::size_t start, std::size_t end);
std::vector<std::size_t> PicturesIn(const Story& story, std::size_t start, std::size_t end);

}  // namespace zudu::word
