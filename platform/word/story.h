#pragma once

// A story: the text of the document body or of one text box, as a sequence of characters laid
// over the document's own XML. The index maps every character position to the element that holds
// it; edits change the XML and then rebuild the index, so the XML is the only truth.
//
// Characters: the text of w:t; U+0009 for a tab; U+000B for a line break; U+000C for a page
// break; U+0001 for an inline picture or object; U+000D for a paragraph mark. The last paragraph
// of a table cell ends with U+000D U+0007, and so does every table row: both pairs take two
// positions, so that positions and the offsets of Range.Text always agree. Field codes and
// deleted (tracked) text have no positions; a field shows its result.

#include <cstddef>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/word/xml_names.h"

namespace zudu::word {

enum class SegmentKind { Text, Symbol, Picture, ParagraphMark, CellEnd, RowEnd };

struct Segment {
    SegmentKind kind;
    pugi::xml_node node;  // w:t, the symbol or picture element, w:p for marks, w:tr for a row end
    pugi::xml_node run;   // the enclosing w:r of text, symbols and pictures
    pugi::xml_node paragraph;  // the enclosing w:p (empty for a row end)
    std::size_t start;
    std::size_t length;

    std::size_t end() const { return start + length; }
    bool IsContent() const {
        return kind == SegmentKind::Text || kind == SegmentKind::Symbol ||
               kind == SegmentKind::Picture;
    }
    bool IsMark() const { return !IsContent(); }
};

struct FieldInfo {
    int type;
    std::u16string code;
    std::size_t resultStart;
    std::size_t resultEnd;
};

// A shape anchored in the story (not inline with its text).
struct FloatingShape {
    pugi::xml_node element;  // the w:drawing or w:pict (or mc:AlternateContent) of the anchor
    pugi::xml_node textBox;  // the w:txbxContent that Word edits, if any
    pugi::xml_node fallbackTextBox;  // the VML copy of that text, kept equal on save
    int type;
};

class Story {
  public:
    Story(pugi::xml_node container, const WordNames& names);

    // Tells whoever watches the story what an edit changed: [start, oldEnd) became
    // [start, newEnd).
    using ChangeSink =
        std::function<void(std::size_t start, std::size_t oldEnd, std::size_t newEnd)>;
    void SetChangeSink(ChangeSink sink) { changeSink_ = std::move(sink); }
    void ReportChange(std::size_t start, std::size_t oldEnd, std::size_t newEnd) const {
        if (changeSink_) {
            changeSink_(start, oldEnd, newEnd);
        }
    }

    void Rebuild();
    // Re-indexes only the sibling paragraphs first..last, which now stand where the positions
    // [oldStart, oldEnd) stood before an edit (both paragraph boundaries). Whatever a partial
    // walk cannot place (fields, anchors of floating shapes, tables between them) makes it
    // rebuild the whole index instead.
    void ReindexParagraphs(std::size_t oldStart, std::size_t oldEnd, pugi::xml_node first,
                           pugi::xml_node last);

    pugi::xml_node container() const { return container_; }
    const std::u16string& text() const { return text_; }
    std::size_t length() const { return text_.size(); }
    const std::vector<Segment>& segments() const { return segments_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<FloatingShape>& floatingShapes() const { return shapes_; }
    const WordNames& names() const { return *names_; }

    // Index of the segment holding position pos; segments().size() at the end of the story.
    std::size_t SegmentIndexAt(std::size_t pos) const;
    // Start of the paragraph holding pos and the end just behind its mark.
    std::size_t ParagraphStart(std::size_t pos) const;
    std::size_t ParagraphEnd(std::size_t pos) const;

    bool dirty = false;

  private:
    bool WalkSiblingParagraphs(pugi::xml_node first, pugi::xml_node last);
    void WalkBlocks(pugi::xml_node container, pugi::xml_node lastCellParagraph);
    void WalkParagraph(pugi::xml_node paragraph, bool endsCell);
    void WalkInline(pugi::xml_node node, pugi::xml_node paragraph);
    void WalkRun(pugi::xml_node run, pugi::xml_node element, pugi::xml_node paragraph);
    void AddSegment(SegmentKind kind, pugi::xml_node node, pugi::xml_node run,
                    pugi::xml_node paragraph, std::u16string_view text);
    void NoteFloatingShape(pugi::xml_node element, pugi::xml_node fallback);
    bool InFieldCode() const;

    struct OpenField {
        std::u16string code;
        bool inCode = true;
        std::size_t resultStart = 0;
    };

    pugi::xml_node container_;
    const WordNames* names_;
    std::u16string text_;
    std::vector<Segment> segments_;
    std::vector<FieldInfo> fields_;
    std::vector<FloatingShape> shapes_;
    std::vector<OpenField> openFields_;
    ChangeSink changeSink_;
};

int FieldTypeFromCode(std::u16string_view code);

// The children of `parent` named `local`, those inside content controls and custom XML included,
// in document order.
std::vector<pugi::xml_node> WrappedChildren(pugi::xml_node parent, std::string_view local,
                                            const WordNames& names);

}  // namespace zudu::word
