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
#include <iterator>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/word/gap_buffer.h"
#include "platform/word/mapped_array.h"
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

class Story;

// The segments of a story in order, read by value: a segment's start is worked out as it is read.
class SegmentList {
  public:
    class Iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Segment;
        using difference_type = std::ptrdiff_t;
        using pointer = const Segment*;
        using reference = Segment;

        Iterator(const Story* story, std::size_t index) : story_(story), index_(index) {}
        Segment operator*() const;
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }
        bool operator!=(const Iterator& other) const { return index_ != other.index_; }

      private:
        const Story* story_;
        std::size_t index_;
    };

    explicit SegmentList(const Story* story) : story_(story) {}
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    Segment operator[](std::size_t index) const;
    Segment back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return Iterator(story_, 0); }
    Iterator end() const { return Iterator(story_, size()); }

  private:
    const Story* story_;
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
    // Re-indexes only the sibling elements first..last inside `paragraph` (runs, or what holds
    // runs), which now stand where the positions [oldStart, oldEnd) stood before an edit. An edit
    // in a long paragraph so costs what it touches, not the whole paragraph. Where a field or a
    // floating shape is near, the whole paragraph is re-indexed instead.
    void ReindexInline(std::size_t oldStart, std::size_t oldEnd, pugi::xml_node paragraph,
                       pugi::xml_node first, pugi::xml_node last);

    pugi::xml_node container() const { return container_; }
    // The whole text in one piece; valid until the story changes or is read again from a place.
    // Reading it in one piece moves the gap, so a story is read and changed on one thread only.
    std::u16string_view text() const;
    // The text of [from, length()) in one piece, with the same validity as text(). Reading the
    // text behind a recent edit this way costs little, where text() moves everything behind it.
    std::u16string_view TextFrom(std::size_t from) const;
    std::u16string Text(std::size_t start, std::size_t end) const;
    char16_t CharAt(std::size_t pos) const { return text_[pos]; }
    std::size_t length() const { return text_.size(); }
    SegmentList segments() const { return SegmentList(this); }
    Segment SegmentAt(std::size_t index) const;
    std::size_t SegmentCount() const { return segments_.size(); }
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
    // The first segment starting at or after pos, searching from index `from`.
    std::size_t FirstSegmentFrom(std::size_t from, std::size_t pos) const;
    void CrossSegment(Segment& segment, bool forward) const;
    bool WalkSiblingParagraphs(pugi::xml_node first, pugi::xml_node last);
    bool WalkSiblingElements(pugi::xml_node first, pugi::xml_node last, pugi::xml_node paragraph);
    bool FieldNear(std::size_t oldStart, std::size_t oldEnd) const;
    template <typename Walk>
    bool WalkPart(Walk&& walk);
    void PutWalked(std::size_t oldStart, std::size_t oldEnd);
    void WalkBlocks(pugi::xml_node container, pugi::xml_node lastCellParagraph);
    void WalkParagraph(pugi::xml_node paragraph, bool endsCell);
    void WalkInline(pugi::xml_node node, pugi::xml_node paragraph);
    void WalkRun(pugi::xml_node run, pugi::xml_node element, pugi::xml_node paragraph);
    void AddSegment(SegmentKind kind, pugi::xml_node node, pugi::xml_node run,
                    pugi::xml_node paragraph, std::u16string_view text);
    void AddTextSegment(pugi::xml_node element, pugi::xml_node run, pugi::xml_node paragraph);
    void NoteFloatingShape(pugi::xml_node element, pugi::xml_node fallback);
    bool InFieldCode() const;

    struct OpenField {
        std::u16string code;
        bool inCode = true;
        std::size_t resultStart = 0;
    };

    pugi::xml_node container_;
    const WordNames* names_;
    // Both are kept with their gap at the last edit. A segment behind the gap stores its start
    // less tailShift_ (modulo the size type), so an edit moves no start behind it.
    mutable GapBuffer<char16_t> text_;
    mutable GapBuffer<Segment> segments_;
    mutable std::size_t tailShift_ = 0;
    // What a walk over paragraphs finds, with positions from the walk's start.
    MappedArray<char16_t> walkText_;
    MappedArray<Segment> walkSegments_;
    std::vector<FieldInfo> fields_;
    std::vector<FloatingShape> shapes_;
    std::vector<OpenField> openFields_;
    // Whether a walk met a field character or field code: a walk over part of a paragraph cannot
    // tell whether such a part is code or result.
    bool walkMetFieldPart_ = false;
    ChangeSink changeSink_;
};

inline Segment SegmentList::Iterator::operator*() const {
    return story_->SegmentAt(index_);
}
inline std::size_t SegmentList::size() const {
    return story_->SegmentCount();
}
inline Segment SegmentList::operator[](std::size_t index) const {
    return story_->SegmentAt(index);
}

int FieldTypeFromCode(std::u16string_view code);

// The children of `parent` named `local`, those inside content controls and custom XML included,
// in document order.
std::vector<pugi::xml_node> WrappedChildren(pugi::xml_node parent, std::string_view local,
                                            const WordNames& names);

}  // namespace zudu::word
