#include "platform/word/story.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/word/word_constants.h"

namespace zudu::word {
namespace {

constexpr char16_t kPictureChar = 0x0001;

bool IsFloatingDrawing(pugi::xml_node drawing) {
    return static_cast<bool>(FindDescendantByLocalName(drawing, "anchor"));
}

// Content controls and custom XML may stand around rows, cells and paragraphs alike: Word shows
// what they hold as if they were not there.
bool IsBlockWrapper(pugi::xml_node node, const WordNames& names) {
    return names.Is(node, "sdt") || names.Is(node, "sdtContent") || names.Is(node, "customXml");
}

pugi::xml_node LastParagraphOfCell(pugi::xml_node cell, const WordNames& names) {
    const std::vector<pugi::xml_node> paragraphs = WrappedChildren(cell, "p", names);
    return paragraphs.empty() ? pugi::xml_node() : paragraphs.back();
}

// VML shapes float when their style positions them absolutely.
bool IsFloatingVml(pugi::xml_node pict) {
    for (pugi::xml_node child : pict.children()) {
        std::string_view style = child.attribute("style").value();
        if (style.find("position:absolute") != std::string_view::npos) {
            return true;
        }
    }
    return static_cast<bool>(FindDescendantByLocalName(pict, "textbox"));
}

pugi::xml_node FirstChoice(pugi::xml_node alternate) {
    for (pugi::xml_node child : alternate.children()) {
        if (HasLocalName(child, "Choice")) {
            return child;
        }
    }
    return {};
}

pugi::xml_node FallbackOf(pugi::xml_node alternate) {
    for (pugi::xml_node child : alternate.children()) {
        if (HasLocalName(child, "Fallback")) {
            return child;
        }
    }
    return {};
}

}  // namespace

static void CollectWrapped(pugi::xml_node parent, std::string_view local, const WordNames& names,
                           std::vector<pugi::xml_node>& found) {
    for (pugi::xml_node child : parent.children()) {
        if (names.Is(child, local)) {
            found.push_back(child);
        } else if (names.Is(child, "sdt")) {
            if (pugi::xml_node content = child.child(names.sdtContent.c_str())) {
                CollectWrapped(content, local, names, found);
            }
        } else if (names.Is(child, "customXml")) {
            CollectWrapped(child, local, names, found);
        }
    }
}

std::vector<pugi::xml_node> WrappedChildren(pugi::xml_node parent, std::string_view local,
                                            const WordNames& names) {
    std::vector<pugi::xml_node> found;
    CollectWrapped(parent, local, names, found);
    return found;
}

int FieldTypeFromCode(std::u16string_view code) {
    std::u16string trimmed = text::TrimWhiteAndControl(code);
    std::size_t end = 0;
    while (end < trimmed.size() && trimmed[end] != u' ' && trimmed[end] != u'\\') {
        ++end;
    }
    std::u16string keyword = text::AsciiUpperCase(std::u16string_view(trimmed).substr(0, end));
    static const std::array<std::pair<std::u16string_view, int>, 14> kTypes = {{
        {u"TOC", wdFieldTOC},
        {u"REF", 3},
        {u"SEQ", 12},
        {u"DATE", 31},
        {u"TIME", 32},
        {u"PAGE", 33},
        {u"NUMPAGES", 26},
        {u"PAGEREF", 37},
        {u"MERGEFIELD", 59},
        {u"INCLUDEPICTURE", 67},
        {u"HYPERLINK", 88},
        {u"TC", 9},
        {u"XE", 4},
        {u"FORMTEXT", 70},
    }};
    for (const auto& [name, type] : kTypes) {
        if (keyword == name) {
            return type;
        }
    }
    return wdFieldEmpty;
}

Story::Story(pugi::xml_node container, const WordNames& names)
    : container_(container), names_(&names) {
    Rebuild();
}

void Story::Rebuild() {
    const std::size_t oldLength = text_.size();
    walkText_.clear();
    walkSegments_.clear();
    // A full walk finds about what the story held: room for that and a little more.
    walkText_.reserve(oldLength + oldLength / 16);
    walkSegments_.reserve(segments_.size() + segments_.size() / 16);
    fields_.clear();
    shapes_.clear();
    openFields_.clear();
    WalkBlocks(container_, {});
    text_.Assign(std::move(walkText_));
    segments_.Assign(std::move(walkSegments_));
    tailShift_ = 0;
    ReportChange(0, oldLength, text_.size());
}

void Story::CrossSegment(Segment& segment, bool forward) const {
    segment.start = forward ? segment.start + tailShift_ : segment.start - tailShift_;
}

Segment Story::SegmentAt(std::size_t index) const {
    Segment segment = segments_[index];
    if (segments_.BehindGap(index)) {
        segment.start += tailShift_;
    }
    return segment;
}

std::size_t Story::FirstSegmentFrom(std::size_t from, std::size_t pos) const {
    std::size_t low = from, high = segments_.size();
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        if (SegmentAt(middle).start < pos) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

std::u16string_view Story::text() const {
    return {text_.ContiguousFrom(0, [](char16_t&, bool) {}), text_.size()};
}

std::u16string_view Story::TextFrom(std::size_t from) const {
    from = std::min(from, text_.size());
    return {text_.ContiguousFrom(from, [](char16_t&, bool) {}), text_.size() - from};
}

std::u16string Story::Text(std::size_t start, std::size_t end) const {
    end = std::min(end, text_.size());
    std::u16string text;
    if (start < end) {
        text.resize(end - start);
        for (std::size_t pos = start; pos < end; ++pos) {
            text[pos - start] = text_[pos];
        }
    }
    return text;
}

bool Story::WalkSiblingParagraphs(pugi::xml_node first, pugi::xml_node last) {
    const WordNames& names = *names_;
    for (pugi::xml_node paragraph = first;; paragraph = paragraph.next_sibling()) {
        if (!paragraph) {
            return false;
        }
        if (paragraph.type() != pugi::node_element) {
            continue;
        }
        if (!names.Is(paragraph, "p")) {
            return false;
        }
        pugi::xml_node holder = paragraph.parent();
        while (IsBlockWrapper(holder, names)) {
            holder = holder.parent();
        }
        const bool endsCell =
            names.Is(holder, "tc") && LastParagraphOfCell(holder, names) == paragraph;
        WalkParagraph(paragraph, endsCell);
        if (paragraph == last) {
            return true;
        }
    }
}

bool Story::WalkSiblingElements(pugi::xml_node first, pugi::xml_node last,
                                pugi::xml_node paragraph) {
    for (pugi::xml_node node = first; node; node = node.next_sibling()) {
        WalkInline(node, paragraph);
        if (node == last) {
            return true;
        }
    }
    return false;
}

bool Story::FieldNear(std::size_t oldStart, std::size_t oldEnd) const {
    return std::any_of(fields_.begin(), fields_.end(), [&](const FieldInfo& field) {
        return field.resultStart <= oldEnd && field.resultEnd >= oldStart;
    });
}

template <typename Walk>
bool Story::WalkPart(Walk&& walk) {
    std::vector<FieldInfo> fields = std::move(fields_);
    std::vector<FloatingShape> shapes = std::move(shapes_);
    walkText_.clear();
    walkSegments_.clear();
    fields_.clear();
    shapes_.clear();
    openFields_.clear();
    walkMetFieldPart_ = false;
    const bool walked = walk();
    const bool placed = walked && fields_.empty() && shapes_.empty() && openFields_.empty();
    fields_ = std::move(fields);
    shapes_ = std::move(shapes);
    return placed;
}

void Story::ReindexParagraphs(std::size_t oldStart, std::size_t oldEnd, pugi::xml_node first,
                              pugi::xml_node last) {
    if (FieldNear(oldStart, oldEnd) ||
        !WalkPart([&] { return WalkSiblingParagraphs(first, last); })) {
        Rebuild();
        return;
    }
    PutWalked(oldStart, oldEnd);
}

void Story::ReindexInline(std::size_t oldStart, std::size_t oldEnd, pugi::xml_node paragraph,
                          pugi::xml_node first, pugi::xml_node last) {
    const bool placed = !FieldNear(oldStart, oldEnd) && WalkPart([&] {
        return WalkSiblingElements(first, last, paragraph) && !walkMetFieldPart_;
    });
    if (!placed) {
        // The text still stands as before the edit, so the paragraph's old bounds are found in it.
        ReindexParagraphs(ParagraphStart(oldStart), ParagraphEnd(oldStart), paragraph, paragraph);
        return;
    }
    PutWalked(oldStart, oldEnd);
}

// Puts what a walk over part of the story found where [oldStart, oldEnd) stood.
void Story::PutWalked(std::size_t oldStart, std::size_t oldEnd) {
    const std::size_t from = FirstSegmentFrom(0, oldStart);
    const std::size_t to = FirstSegmentFrom(from, oldEnd);
    const std::size_t delta = walkText_.size() - (oldEnd - oldStart);  // modulo the size type
    for (Segment& segment : walkSegments_) {
        segment.start += oldStart;
    }
    auto cross = [this](Segment& segment, bool forward) { CrossSegment(segment, forward); };
    segments_.Replace(from, to - from, walkSegments_.begin(), walkSegments_.end(), cross);
    // Everything behind the gap now stands behind the new paragraphs.
    tailShift_ += delta;
    if (delta != 0) {
        for (FieldInfo& field : fields_) {
            if (field.resultStart >= oldEnd) {
                field.resultStart += delta;
                field.resultEnd += delta;
            }
        }
    }
    text_.Replace(oldStart, oldEnd - oldStart, walkText_.begin(), walkText_.end(),
                  [](char16_t&, bool) {});
    ReportChange(oldStart, oldEnd, oldStart + walkText_.size());
}

bool Story::InFieldCode() const {
    return std::any_of(openFields_.begin(), openFields_.end(),
                       [](const OpenField& field) { return field.inCode; });
}

void Story::AddTextSegment(pugi::xml_node element, pugi::xml_node run, pugi::xml_node paragraph) {
    const std::string_view utf8 = element.text().get();
    // Most text is ASCII, whose bytes are its units: it needs no decoding on the way in.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) {
        if (!utf8.empty()) {
            walkSegments_.push_back(
                {SegmentKind::Text, element, run, paragraph, walkText_.size(), utf8.size()});
            walkText_.append(utf8.begin(), utf8.end());
        }
        return;
    }
    AddSegment(SegmentKind::Text, element, run, paragraph, text::FromUtf8(utf8));
}

void Story::AddSegment(SegmentKind kind, pugi::xml_node node, pugi::xml_node run,
                       pugi::xml_node paragraph, std::u16string_view text) {
    if (text.empty()) {
        return;
    }
    walkSegments_.push_back({kind, node, run, paragraph, walkText_.size(), text.size()});
    walkText_.append(text.begin(), text.end());
}

void Story::WalkBlocks(pugi::xml_node container, pugi::xml_node lastCellParagraph) {
    const WordNames& names = *names_;
    for (pugi::xml_node child : container.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (names.Is(child, "p")) {
            WalkParagraph(child, child == lastCellParagraph);
        } else if (names.Is(child, "tbl")) {
            for (pugi::xml_node row : WrappedChildren(child, "tr", names)) {
                for (pugi::xml_node cell : WrappedChildren(row, "tc", names)) {
                    WalkBlocks(cell, LastParagraphOfCell(cell, names));
                }
                AddSegment(SegmentKind::RowEnd, row, {}, {}, u"\r\a");
            }
        } else if (names.Is(child, "sdt")) {
            if (pugi::xml_node content = child.child(names.sdtContent.c_str())) {
                WalkBlocks(content, lastCellParagraph);
            }
        } else if (names.Is(child, "customXml")) {
            WalkBlocks(child, lastCellParagraph);
        }
    }
}

void Story::WalkParagraph(pugi::xml_node paragraph, bool endsCell) {
    for (pugi::xml_node child : paragraph.children()) {
        WalkInline(child, paragraph);
    }
    if (endsCell) {
        AddSegment(SegmentKind::CellEnd, paragraph, {}, paragraph, u"\r\a");
    } else {
        AddSegment(SegmentKind::ParagraphMark, paragraph, {}, paragraph, u"\r");
    }
}

void Story::WalkInline(pugi::xml_node node, pugi::xml_node paragraph) {
    const WordNames& names = *names_;
    if (node.type() != pugi::node_element) {
        return;
    }
    if (names.Is(node, "r")) {
        for (pugi::xml_node element : node.children()) {
            WalkRun(node, element, paragraph);
        }
        return;
    }
    if (names.Is(node, "pPr") || names.Is(node, "del") || names.Is(node, "moveFrom")) {
        return;
    }
    if (names.Is(node, "fldSimple")) {
        walkMetFieldPart_ = true;
        std::u16string code = text::FromUtf8(node.attribute(names.Q("instr").c_str()).value());
        std::size_t start = walkText_.size();
        for (pugi::xml_node child : node.children()) {
            WalkInline(child, paragraph);
        }
        fields_.push_back({FieldTypeFromCode(code), code, start, walkText_.size()});
        return;
    }
    if (names.Is(node, "sdt")) {
        if (pugi::xml_node content = node.child(names.sdtContent.c_str())) {
            for (pugi::xml_node child : content.children()) {
                WalkInline(child, paragraph);
            }
        }
        return;
    }
    if (HasLocalName(node, "AlternateContent")) {
        if (pugi::xml_node choice = FirstChoice(node)) {
            for (pugi::xml_node child : choice.children()) {
                WalkInline(child, paragraph);
            }
        }
        return;
    }
    // Hyperlinks, smart tags, insertions, custom XML, bidirectional runs: their runs are text.
    for (pugi::xml_node child : node.children()) {
        WalkInline(child, paragraph);
    }
}

void Story::WalkRun(pugi::xml_node run, pugi::xml_node element, pugi::xml_node paragraph) {
    const WordNames& names = *names_;
    if (element.type() != pugi::node_element) {
        return;
    }
    // The name is read once and compared with the qualified names, which is what Is() does.
    const std::string_view name = element.name();
    if (name == names.rPr) {
        return;  // the most frequent child, which never holds text
    }
    if (name == names.fldChar || name == names.instrText) {
        walkMetFieldPart_ = true;
    }
    if (name == names.fldChar) {
        std::string_view kind = element.attribute(names.Q("fldCharType").c_str()).value();
        if (kind == "begin") {
            openFields_.push_back({});
        } else if (kind == "separate" && !openFields_.empty()) {
            openFields_.back().inCode = false;
            openFields_.back().resultStart = walkText_.size();
        } else if (kind == "end" && !openFields_.empty()) {
            OpenField field = std::move(openFields_.back());
            openFields_.pop_back();
            std::size_t resultStart = field.inCode ? walkText_.size() : field.resultStart;
            fields_.push_back(
                {FieldTypeFromCode(field.code), field.code, resultStart, walkText_.size()});
        }
        return;
    }
    if (name == names.instrText) {
        if (!openFields_.empty() && openFields_.back().inCode) {
            openFields_.back().code += text::FromUtf8(element.text().get());
        }
        return;
    }
    if (InFieldCode()) {
        return;
    }
    if (name == names.t) {
        AddTextSegment(element, run, paragraph);
    } else if (name == names.tab) {
        AddSegment(SegmentKind::Symbol, element, run, paragraph, u"\t");
    } else if (name == names.br) {
        std::string_view type = element.attribute(names.Q("type").c_str()).value();
        AddSegment(SegmentKind::Symbol, element, run, paragraph, type == "page" ? u"\f" : u"\v");
    } else if (name == names.cr) {
        AddSegment(SegmentKind::Symbol, element, run, paragraph, u"\v");
    } else if (name == names.noBreakHyphen) {
        AddSegment(SegmentKind::Symbol, element, run, paragraph, u"\x1E");
    } else if (name == names.softHyphen) {
        AddSegment(SegmentKind::Symbol, element, run, paragraph, u"\x1F");
    } else if (name == names.sym) {
        AddSegment(SegmentKind::Symbol, element, run, paragraph, u"(");
    } else if (name == names.drawing) {
        if (IsFloatingDrawing(element)) {
            NoteFloatingShape(element, {});
        } else {
            AddSegment(SegmentKind::Picture, element, run, paragraph,
                       std::u16string(1, kPictureChar));
        }
    } else if (name == names.pict) {
        if (IsFloatingVml(element)) {
            NoteFloatingShape(element, {});
        } else {
            AddSegment(SegmentKind::Picture, element, run, paragraph,
                       std::u16string(1, kPictureChar));
        }
    } else if (name == names.object) {
        AddSegment(SegmentKind::Picture, element, run, paragraph, std::u16string(1, kPictureChar));
    } else if (HasLocalName(element, "AlternateContent")) {
        pugi::xml_node choice = FirstChoice(element);
        pugi::xml_node fallback = FallbackOf(element);
        if (!choice) {
            return;
        }
        for (pugi::xml_node inner : choice.children()) {
            if (names.Is(inner, "drawing") && IsFloatingDrawing(inner)) {
                NoteFloatingShape(element, fallback);
            } else if (names.Is(inner, "drawing")) {
                AddSegment(SegmentKind::Picture, element, run, paragraph,
                           std::u16string(1, kPictureChar));
            } else {
                WalkRun(run, inner, paragraph);
            }
        }
    }
}

void Story::NoteFloatingShape(pugi::xml_node element, pugi::xml_node fallback) {
    FloatingShape shape{element, {}, {}, msoAutoShape};
    shape.textBox = FindDescendantByLocalName(element, "txbxContent");
    if (element == fallback || HasLocalName(element, "AlternateContent")) {
        // The text box of the chosen branch is the one Word edits.
        shape.textBox = FindDescendantByLocalName(FirstChoice(element), "txbxContent");
    }
    if (fallback) {
        shape.fallbackTextBox = FindDescendantByLocalName(fallback, "txbxContent");
    }
    if (shape.textBox) {
        shape.type = msoTextBox;
    } else if (FindDescendantByLocalName(element, "pic") ||
               FindDescendantByLocalName(element, "imagedata")) {
        shape.type = msoPicture;
    }
    shapes_.push_back(shape);
}

std::size_t Story::SegmentIndexAt(std::size_t pos) const {
    // The last segment starting at or before pos.
    std::size_t after = FirstSegmentFrom(0, pos + 1);
    if (after == 0) {
        return 0;
    }
    std::size_t index = after - 1;
    if (pos >= SegmentAt(index).end()) {
        return index + 1;
    }
    return index;
}

std::size_t Story::ParagraphStart(std::size_t pos) const {
    pos = std::min(pos, text_.size());
    while (pos > 0) {
        char16_t before = text_[pos - 1];
        if (before == u'\r' || before == u'\a') {
            break;
        }
        --pos;
    }
    return pos;
}

std::size_t Story::ParagraphEnd(std::size_t pos) const {
    while (pos < text_.size()) {
        if (text_[pos] == u'\r') {
            ++pos;
            if (pos < text_.size() && text_[pos] == u'\a') {
                ++pos;
            }
            return pos;
        }
        ++pos;
    }
    return text_.size();
}

}  // namespace zudu::word
