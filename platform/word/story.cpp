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
    text_.clear();
    segments_.clear();
    fields_.clear();
    shapes_.clear();
    openFields_.clear();
    WalkBlocks(container_, {});
    ReportChange(0, oldLength, text_.size());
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

void Story::ReindexParagraphs(std::size_t oldStart, std::size_t oldEnd, pugi::xml_node first,
                              pugi::xml_node last) {
    for (const FieldInfo& field : fields_) {
        if (field.resultStart <= oldEnd && field.resultEnd >= oldStart) {
            Rebuild();
            return;
        }
    }
    std::u16string text = std::move(text_);
    std::vector<Segment> segments = std::move(segments_);
    std::vector<FieldInfo> fields = std::move(fields_);
    std::vector<FloatingShape> shapes = std::move(shapes_);
    text_.clear();
    segments_.clear();
    fields_.clear();
    shapes_.clear();
    openFields_.clear();
    bool placed = WalkSiblingParagraphs(first, last) && fields_.empty() && shapes_.empty() &&
                  openFields_.empty();
    std::u16string newText = std::move(text_);
    std::vector<Segment> newSegments = std::move(segments_);
    text_ = std::move(text);
    segments_ = std::move(segments);
    fields_ = std::move(fields);
    shapes_ = std::move(shapes);
    if (!placed) {
        Rebuild();
        return;
    }
    auto from = std::lower_bound(
        segments_.begin(), segments_.end(), oldStart,
        [](const Segment& segment, std::size_t value) { return segment.start < value; });
    auto to = std::lower_bound(
        from, segments_.end(), oldEnd,
        [](const Segment& segment, std::size_t value) { return segment.start < value; });
    auto delta = static_cast<std::ptrdiff_t>(newText.size()) -
                 static_cast<std::ptrdiff_t>(oldEnd - oldStart);
    for (Segment& segment : newSegments) {
        segment.start += oldStart;
    }
    std::size_t firstIndex = static_cast<std::size_t>(from - segments_.begin());
    std::size_t removed = static_cast<std::size_t>(to - from);
    // One move of the tail at most: overwrite what the spans share, then grow or shrink.
    std::size_t shared = std::min(removed, newSegments.size());
    std::copy(newSegments.begin(), newSegments.begin() + static_cast<std::ptrdiff_t>(shared), from);
    if (newSegments.size() > removed) {
        segments_.insert(to, newSegments.begin() + static_cast<std::ptrdiff_t>(shared),
                         newSegments.end());
    } else if (newSegments.size() < removed) {
        segments_.erase(from + static_cast<std::ptrdiff_t>(shared), to);
    }
    if (delta != 0) {
        for (std::size_t i = firstIndex + newSegments.size(); i < segments_.size(); ++i) {
            segments_[i].start =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(segments_[i].start) + delta);
        }
        for (FieldInfo& field : fields_) {
            if (field.resultStart >= oldEnd) {
                field.resultStart = static_cast<std::size_t>(
                    static_cast<std::ptrdiff_t>(field.resultStart) + delta);
                field.resultEnd =
                    static_cast<std::size_t>(static_cast<std::ptrdiff_t>(field.resultEnd) + delta);
            }
        }
    }
    if (delta != 0 || text_.compare(oldStart, oldEnd - oldStart, newText) != 0) {
        text_.replace(oldStart, oldEnd - oldStart, newText);
    }
    ReportChange(oldStart, oldEnd, oldStart + newText.size());
}

bool Story::InFieldCode() const {
    return std::any_of(openFields_.begin(), openFields_.end(),
                       [](const OpenField& field) { return field.inCode; });
}

void Story::AddSegment(SegmentKind kind, pugi::xml_node node, pugi::xml_node run,
                       pugi::xml_node paragraph, std::u16string_view text) {
    if (text.empty()) {
        return;
    }
    segments_.push_back({kind, node, run, paragraph, text_.size(), text.size()});
    text_.append(text);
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
        std::u16string code = text::FromUtf8(node.attribute(names.Q("instr").c_str()).value());
        std::size_t start = text_.size();
        for (pugi::xml_node child : node.children()) {
            WalkInline(child, paragraph);
        }
        fields_.push_back({FieldTypeFromCode(code), code, start, text_.size()});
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
    if (names.Is(element, "fldChar")) {
        std::string_view kind = element.attribute(names.Q("fldCharType").c_str()).value();
        if (kind == "begin") {
            openFields_.push_back({});
        } else if (kind == "separate" && !openFields_.empty()) {
            openFields_.back().inCode = false;
            openFields_.back().resultStart = text_.size();
        } else if (kind == "end" && !openFields_.empty()) {
            OpenField field = std::move(openFields_.back());
            openFields_.pop_back();
            std::size_t resultStart = field.inCode ? text_.size() : field.resultStart;
            fields_.push_back(
                {FieldTypeFromCode(field.code), field.code, resultStart, text_.size()});
        }
        return;
    }
    if (names.Is(element, "instrText")) {
        if (!openFields_.empty() && openFields_.back().inCode) {
            openFields_.back().code += text::FromUtf8(element.text().get());
        }
        return;
    }
    if (InFieldCode()) {
        return;
    }
    if (names.Is(element, "t")) {
        AddSegment(SegmentKind::Text, element, run, paragraph,
                   text::FromUtf8(element.text().get()));
    } else if (names.Is(element, "tab")) {
        AddSegment(SegmentKind::Symbol, element, run, paragraph, u"\t");
    } else if (names.Is(element, "br")) {
        std::string_view type = element.attribute(names.Q("type").c_str()).value();
        AddSegment(SegmentKind::Symbol, element, run, paragraph, type == "page" ? u"\f" : u"\v");
    } else if (names.Is(element, "cr")) {
        AddSegment(SegmentKind::Symbol, element, run, paragraph, u"\v");
    } else if (names.Is(element, "noBreakHyphen")) {
        AddSegment(SegmentKind::Symbol, element, run, paragraph, u"\x1E");
    } else if (names.Is(element, "softHyphen")) {
        AddSegment(SegmentKind::Symbol, element, run, paragraph, u"\x1F");
    } else if (names.Is(element, "sym")) {
        AddSegment(SegmentKind::Symbol, element, run, paragraph, u"(");
    } else if (names.Is(element, "drawing")) {
        if (IsFloatingDrawing(element)) {
            NoteFloatingShape(element, {});
        } else {
            AddSegment(SegmentKind::Picture, element, run, paragraph,
                       std::u16string(1, kPictureChar));
        }
    } else if (names.Is(element, "pict")) {
        if (IsFloatingVml(element)) {
            NoteFloatingShape(element, {});
        } else {
            AddSegment(SegmentKind::Picture, element, run, paragraph,
                       std::u16string(1, kPictureChar));
        }
    } else if (names.Is(element, "object")) {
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
    auto it = std::upper_bound(
        segments_.begin(), segments_.end(), pos,
        [](std::size_t value, const Segment& segment) { return value < segment.start; });
    if (it == segments_.begin()) {
        return segments_.empty() ? 0 : 0;
    }
    std::size_t index = static_cast<std::size_t>(it - segments_.begin()) - 1;
    if (pos >= segments_[index].end()) {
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
