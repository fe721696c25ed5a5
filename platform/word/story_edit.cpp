#include "platform/word/story_edit.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/text/utf8.h"
#include "platform/word/word_error.h"

namespace zudu::word {
namespace {

pugi::xml_node TopChildInRun(pugi::xml_node run, pugi::xml_node node) {
    while (node && node.parent() != run) {
        node = node.parent();
    }
    return node;
}

bool IsPropertyElement(pugi::xml_node node) {
    std::string_view local = LocalName(node.name());
    return local.size() > 2 && local.substr(local.size() - 2) == "Pr";
}

void CopyAttributes(pugi::xml_node from, pugi::xml_node to) {
    for (pugi::xml_attribute attribute : from.attributes()) {
        to.append_copy(attribute);
    }
}

constexpr std::string_view kWord2010Namespace =
    "http://schemas.microsoft.com/office/word/2010/wordml";

// Word's w14:paraId names one paragraph, and no other paragraph of the document may carry it.
bool IsParagraphId(pugi::xml_node paragraph, pugi::xml_attribute attribute) {
    const std::string_view name = attribute.name();
    const std::string_view local = LocalName(name);
    if (local != "paraId" || local.size() == name.size()) {
        return false;
    }
    const std::string declaration =
        "xmlns:" + std::string(name.substr(0, name.size() - local.size() - 1));
    for (pugi::xml_node node = paragraph; node; node = node.parent()) {
        if (pugi::xml_attribute bound = node.attribute(declaration.c_str())) {
            return bound.value() == kWord2010Namespace;
        }
    }
    return false;
}

// The attributes of a paragraph for one made out of it: everything but its identity. The new
// paragraph goes without a w14:paraId (an optional attribute; Word gives it one when it saves).
void CopyParagraphAttributes(pugi::xml_node from, pugi::xml_node to) {
    for (pugi::xml_attribute attribute : from.attributes()) {
        if (!IsParagraphId(from, attribute)) {
            to.append_copy(attribute);
        }
    }
}

void SetUtf8TextPreserving(pugi::xml_node textElement, const std::string& utf8) {
    textElement.text().set(utf8.c_str());
    bool edgeSpace = !utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' ' ||
                                       utf8.front() == '\t' || utf8.back() == '\t');
    if (edgeSpace && !textElement.attribute("xml:space")) {
        textElement.append_attribute("xml:space").set_value("preserve");
    }
}

void SetTextPreserving(pugi::xml_node textElement, std::u16string_view value) {
    SetUtf8TextPreserving(textElement, text::ToUtf8(value));
}

std::u16string TextOf(pugi::xml_node textElement) {
    return text::FromUtf8(textElement.text().get());
}

// Gives newRun, just put beside run, the attributes and properties of run and nothing else.
pugi::xml_node EmptyRunLike(pugi::xml_node run, pugi::xml_node newRun, const WordNames& names) {
    CopyAttributes(run, newRun);
    if (pugi::xml_node rPr = run.child(names.rPr.c_str())) {
        newRun.append_copy(rPr);
    }
    return newRun;
}

pugi::xml_node EmptyRunAfter(pugi::xml_node run, const WordNames& names) {
    return EmptyRunLike(run, run.parent().insert_child_after(run.name(), run), names);
}

pugi::xml_node EmptyRunBefore(pugi::xml_node run, const WordNames& names) {
    return EmptyRunLike(run, run.parent().insert_child_before(run.name(), run), names);
}

bool ContentBefore(pugi::xml_node run, pugi::xml_node element, const WordNames& names) {
    for (pugi::xml_node child = run.first_child(); child && child != element;
         child = child.next_sibling()) {
        if (child.type() == pugi::node_element && !names.Is(child, "rPr")) {
            return true;
        }
    }
    return false;
}

// Moves element and every sibling after it to the end of newRun.
void MoveIntoRun(pugi::xml_node newRun, pugi::xml_node element) {
    for (pugi::xml_node child = element; child;) {
        pugi::xml_node next = child.next_sibling();
        newRun.append_move(child);
        child = next;
    }
}

// Moves element and every sibling after it into a new run behind the run, which keeps the run's
// properties. Returns the run that now starts with element.
pugi::xml_node SplitRunBefore(pugi::xml_node run, pugi::xml_node element, const WordNames& names) {
    if (!ContentBefore(run, element, names)) {
        return run;
    }
    pugi::xml_node newRun = EmptyRunAfter(run, names);
    MoveIntoRun(newRun, element);
    return newRun;
}

pugi::xml_node SplitTextElement(pugi::xml_node textElement, std::size_t offset) {
    std::u16string value = TextOf(textElement);
    pugi::xml_node second =
        textElement.parent().insert_child_after(textElement.name(), textElement);
    SetTextPreserving(textElement, std::u16string_view(value).substr(0, offset));
    SetTextPreserving(second, std::u16string_view(value).substr(offset));
    return second;
}

struct RunPair {
    pugi::xml_node first;
    pugi::xml_node second;
};

// Splits run inside its child textElement at offset, into two runs with the run's properties.
// The shorter side of the text goes into a new run and the longer one stays where it is: the tree
// never reuses the space of a string it replaces, but a string that only shrinks keeps its place,
// so a mark costs a copy of the few words before it instead of two of the rest of the paragraph.
// The head moves only while no other element stands before textElement; otherwise the text behind
// offset, and every element after textElement, go into the new run behind. The new text element
// is made in the new run at once: the compact tree keeps a table entry for every link between
// nodes made far apart, and a node made in one run and then moved into another would leave
// entries behind (one mark made several; at 80,000 marks they were the largest part of the
// memory). Returns the two runs in order.
RunPair SplitRunInText(pugi::xml_node run, pugi::xml_node textElement, std::size_t offset,
                       const WordNames& names) {
    const std::u16string value = TextOf(textElement);
    const std::u16string_view head = std::u16string_view(value).substr(0, offset);
    const std::u16string_view tail = std::u16string_view(value).substr(offset);
    if (head.size() < tail.size() && !ContentBefore(run, textElement, names)) {
        pugi::xml_node newRun = EmptyRunBefore(run, names);
        SetTextPreserving(newRun.append_child(textElement.name()), head);
        SetTextPreserving(textElement, tail);
        return {newRun, run};
    }
    pugi::xml_node newRun = EmptyRunAfter(run, names);
    pugi::xml_node second = newRun.append_child(textElement.name());
    SetTextPreserving(second, tail);
    MoveIntoRun(newRun, textElement.next_sibling());
    SetTextPreserving(textElement, head);
    return {run, newRun};
}

struct ParagraphSpan {
    std::size_t start;
    std::size_t end;
};

// The positions of the paragraph holding pos, its mark included.
ParagraphSpan SpanAt(const Story& story, std::size_t pos) {
    return {story.ParagraphStart(pos), story.ParagraphEnd(pos)};
}

// The positions of the run that holds the content segment at index.
ParagraphSpan RunSpan(const Story& story, std::size_t index) {
    const pugi::xml_node run = story.SegmentAt(index).run;
    std::size_t first = index;
    std::size_t last = index;
    while (first > 0 && story.SegmentAt(first - 1).run == run) {
        --first;
    }
    while (last + 1 < story.SegmentCount() && story.SegmentAt(last + 1).run == run) {
        ++last;
    }
    return {story.SegmentAt(first).start, story.SegmentAt(last).end()};
}

// A text longer than this is cut into pieces of about kTextPiece bytes before an edit splits
// it; a piece ends behind a space where one is near, so that words stay whole.
constexpr std::size_t kLongText = 2048;
constexpr std::size_t kTextPiece = 1024;
constexpr std::size_t kSpaceSearch = 64;

// Cuts the long text of the segment at index into runs of its own, each a piece of the text with
// the run's properties, and re-indexes them. An edit then rewrites one piece: documents converted
// from PDF often hold a whole page in one run, and marking words through it would otherwise copy
// the rest of the page at every mark. Returns whether it cut.
bool CutLongText(Story& story, std::size_t index) {
    Segment segment = story.SegmentAt(index);
    if (segment.node.parent() != segment.run ||
        std::strlen(segment.node.text().get()) <= kLongText) {
        return false;
    }
    const std::string utf8 = segment.node.text().get();
    const ParagraphSpan span = RunSpan(story, index);
    std::vector<std::size_t> cuts;
    for (std::size_t from = 0; utf8.size() - from > kTextPiece;) {
        std::size_t cut = from + kTextPiece;
        const std::size_t space = utf8.rfind(' ', cut - 1);
        if (space != std::string::npos && space >= cut - kSpaceSearch) {
            cut = space + 1;
        }
        while ((static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) {
            --cut;  // never inside a character's bytes
        }
        cuts.push_back(cut);
        from = cut;
    }
    cuts.push_back(utf8.size());
    // Each piece is made in a run of its own at once (a node moved from one run into another
    // would leave entries in the compact tree's table of far links); what followed the text goes
    // behind the last piece.
    const WordNames& names = story.names();
    pugi::xml_node lastRun = segment.run;
    for (std::size_t i = 1; i < cuts.size(); ++i) {
        lastRun = EmptyRunAfter(lastRun, names);
        SetUtf8TextPreserving(lastRun.append_child(segment.node.name()),
                              utf8.substr(cuts[i - 1], cuts[i] - cuts[i - 1]));
    }
    MoveIntoRun(lastRun, segment.node.next_sibling());
    SetUtf8TextPreserving(segment.node, utf8.substr(0, cuts.front()));
    story.ReindexInline(span.start, span.end, segment.paragraph, segment.run, lastRun);
    return true;
}

// Makes pos a run boundary, so that formatting can change there.
void EnsureBoundary(Story& story, std::size_t pos) {
    if (pos == 0 || pos >= story.length()) {
        return;
    }
    const WordNames& names = story.names();
    std::size_t index = story.SegmentIndexAt(pos);
    const Segment segment = story.segments()[index];
    if (segment.kind == SegmentKind::Text && pos > segment.start) {
        if (CutLongText(story, index)) {
            EnsureBoundary(story, pos);
            return;
        }
        const ParagraphSpan span = RunSpan(story, index);
        RunPair runs;
        if (segment.node.parent() == segment.run) {
            runs = SplitRunInText(segment.run, segment.node, pos - segment.start, names);
        } else {
            pugi::xml_node second = SplitTextElement(segment.node, pos - segment.start);
            runs = {segment.run, SplitRunBefore(segment.run, second, names)};
        }
        story.ReindexInline(span.start, span.end, segment.paragraph, runs.first, runs.second);
        return;
    }
    if (segment.IsContent() && pos == segment.start && index > 0) {
        const Segment& previous = story.segments()[index - 1];
        if (previous.IsContent() && previous.run == segment.run) {
            const ParagraphSpan span = RunSpan(story, index);
            pugi::xml_node secondRun =
                SplitRunBefore(segment.run, TopChildInRun(segment.run, segment.node), names);
            story.ReindexInline(span.start, span.end, segment.paragraph, segment.run, secondRun);
        }
    }
}

pugi::xml_node MarkProperties(pugi::xml_node paragraph, const WordNames& names, bool create) {
    pugi::xml_node pPr = paragraph.child(names.pPr.c_str());
    if (!pPr && create) {
        pPr = paragraph.prepend_child(names.pPr.c_str());
    }
    return pPr;
}

// Whether the two would be written as the same XML: the same names, attributes in the same
// order with the same values, and the same children (an absent node is written as nothing).
bool SameXml(pugi::xml_node a, pugi::xml_node b) {
    if (!a || !b) {
        return !a && !b;
    }
    if (a.type() != b.type() || std::strcmp(a.name(), b.name()) != 0 ||
        std::strcmp(a.value(), b.value()) != 0) {
        return false;
    }
    pugi::xml_attribute x = a.first_attribute(), y = b.first_attribute();
    for (; x && y; x = x.next_attribute(), y = y.next_attribute()) {
        if (std::strcmp(x.name(), y.name()) != 0 || std::strcmp(x.value(), y.value()) != 0) {
            return false;
        }
    }
    if (x || y) {
        return false;
    }
    pugi::xml_node c = a.first_child(), d = b.first_child();
    for (; c && d; c = c.next_sibling(), d = d.next_sibling()) {
        if (!SameXml(c, d)) {
            return false;
        }
    }
    return !c && !d;
}

bool IsAllowedInDocument(char16_t c) {
    if (c < 0x20) {
        return c == u'\t' || c == u'\v' || c == u'\f';
    }
    return c != 0xFFFE && c != 0xFFFF;
}

struct InsertionPoint {
    pugi::xml_node paragraph;
    std::optional<Segment> previous;  // content just before pos in the same paragraph
    std::optional<Segment> next;      // content at pos
    std::size_t index = 0;            // the segment at pos
};

InsertionPoint LocateInsertion(Story& story, std::size_t pos) {
    EnsureBoundary(story, pos);
    const auto& segments = story.segments();
    std::size_t index = story.SegmentIndexAt(pos);
    if (index >= segments.size()) {
        throw WordError("该位置在文档之外。");
    }
    InsertionPoint point;
    point.index = index;
    const Segment& at = segments[index];
    if (at.kind == SegmentKind::RowEnd) {
        throw WordError("不能在表格行尾插入文字。");
    }
    point.paragraph = at.paragraph;
    if (at.IsContent()) {
        point.next = at;
    }
    if (index > 0 && segments[index - 1].IsContent() &&
        segments[index - 1].paragraph == at.paragraph) {
        point.previous = segments[index - 1];
    }
    return point;
}

// The w:rPr that text typed at the point takes, built in scratch.
pugi::xml_node TypingRun(pugi::xml_document& scratch, const InsertionPoint& point,
                         const FontChange& pending, const WordNames& names,
                         const BorderDefaults& borders, pugi::xml_node& baseRPr) {
    pugi::xml_node run = scratch.append_child(names.r.c_str());
    if (point.previous) {
        baseRPr = point.previous->run.child(names.rPr.c_str());
    } else if (point.next) {
        baseRPr = point.next->run.child(names.rPr.c_str());
    } else if (pugi::xml_node pPr = MarkProperties(point.paragraph, names, false)) {
        baseRPr = pPr.child(names.rPr.c_str());
    }
    if (baseRPr) {
        pugi::xml_node copy = run.append_copy(baseRPr);
        for (pugi::xml_node child = copy.first_child(); child;) {
            pugi::xml_node next = child.next_sibling();
            std::string_view local = LocalName(child.name());
            if (local == "ins" || local == "del" || local == "moveFrom" || local == "moveTo" ||
                local == "rPrChange") {
                copy.remove_child(child);
            }
            child = next;
        }
        if (!copy.first_child()) {
            run.remove_child(copy);
        }
    }
    ApplyFontChange(run, pending, names, borders);
    return run;
}

// Appends the elements for text to run, after `after` (or at the end when after is empty).
pugi::xml_node AppendTextElements(pugi::xml_node run, pugi::xml_node after,
                                  std::u16string_view text, const WordNames& names) {
    std::size_t i = 0;
    while (i < text.size()) {
        pugi::xml_node element;
        char16_t c = text[i];
        if (c == u'\t' || c == u'\v' || c == u'\f') {
            element =
                after ? run.insert_child_after((c == u'\t' ? names.tab : names.br).c_str(), after)
                      : run.append_child((c == u'\t' ? names.tab : names.br).c_str());
            if (c == u'\f') {
                element.append_attribute(names.Q("type").c_str()).set_value("page");
            }
            ++i;
        } else {
            std::size_t j = i;
            while (j < text.size() && text[j] != u'\t' && text[j] != u'\v' && text[j] != u'\f') {
                ++j;
            }
            if (after && names.Is(after, "t")) {
                SetTextPreserving(after, TextOf(after) + std::u16string(text.substr(i, j - i)));
                i = j;
                continue;
            }
            element = after ? run.insert_child_after(names.t.c_str(), after)
                            : run.append_child(names.t.c_str());
            SetTextPreserving(element, text.substr(i, j - i));
            i = j;
        }
        after = element;
    }
    return after;
}

// Writes the new content into a run, behind `after` (at the run's end when it is empty), and
// returns the last element written.
using ContentWriter = std::function<pugi::xml_node(pugi::xml_node run, pugi::xml_node after)>;

void InsertContent(Story& story, std::size_t pos, const ContentWriter& writer,
                   const FontChange& pending, const BorderDefaults& borders) {
    const WordNames& names = story.names();
    InsertionPoint point = LocateInsertion(story, pos);
    pugi::xml_document scratch;
    pugi::xml_node baseRPr;
    pugi::xml_node typingRun = TypingRun(scratch, point, pending, names, borders, baseRPr);
    bool sameFormat = SameXml(typingRun.child(names.rPr.c_str()), baseRPr);
    // Only the run the text goes into, or the new run and its neighbour, are walked again.
    if (point.previous && sameFormat) {
        const ParagraphSpan span = RunSpan(story, point.index - 1);
        pugi::xml_node after = TopChildInRun(point.previous->run, point.previous->node);
        writer(point.previous->run, after);
        story.ReindexInline(span.start, span.end, point.paragraph, point.previous->run,
                            point.previous->run);
        return;
    }
    pugi::xml_node newRun;
    pugi::xml_node first;
    pugi::xml_node last;
    ParagraphSpan span{pos, pos};
    if (point.previous) {
        span = RunSpan(story, point.index - 1);
        newRun =
            point.previous->run.parent().insert_child_after(names.r.c_str(), point.previous->run);
        first = point.previous->run;
        last = newRun;
    } else if (point.next) {
        span = RunSpan(story, point.index);
        newRun = point.next->run.parent().insert_child_before(names.r.c_str(), point.next->run);
        first = newRun;
        last = point.next->run;
    } else {
        newRun = point.paragraph.append_child(names.r.c_str());
        first = last = newRun;
    }
    if (pugi::xml_node rPr = typingRun.child(names.rPr.c_str())) {
        newRun.append_copy(rPr);
    }
    writer(newRun, {});
    story.ReindexInline(span.start, span.end, point.paragraph, first, last);
}

std::u16string Sanitized(std::u16string_view text) {
    std::u16string clean;
    clean.reserve(text.size());
    for (char16_t c : text) {
        if (IsAllowedInDocument(c)) {
            clean += c;
        }
    }
    return clean;
}

void RemoveIfEmptyRun(pugi::xml_node run, const WordNames& names) {
    if (!run || !run.parent()) {
        return;
    }
    for (pugi::xml_node child : run.children()) {
        if (child.type() == pugi::node_element && !names.Is(child, "rPr")) {
            return;
        }
    }
    run.parent().remove_child(run);
}

pugi::xml_node NextElementSibling(pugi::xml_node node) {
    for (pugi::xml_node sibling = node.next_sibling(); sibling; sibling = sibling.next_sibling()) {
        if (sibling.type() == pugi::node_element) {
            return sibling;
        }
    }
    return {};
}

pugi::xml_node PreviousElementSibling(pugi::xml_node node) {
    for (pugi::xml_node sibling = node.previous_sibling(); sibling;
         sibling = sibling.previous_sibling()) {
        if (sibling.type() == pugi::node_element) {
            return sibling;
        }
    }
    return {};
}

// A run of nothing but text, tabs and breaks, which can join another without losing anything.
bool IsPlainTextRun(pugi::xml_node run, const WordNames& names) {
    for (pugi::xml_node child : run.children()) {
        if (child.type() == pugi::node_element && !names.Is(child, "rPr") &&
            !names.Is(child, "t") && !names.Is(child, "tab") && !names.Is(child, "br")) {
            return false;
        }
    }
    return true;
}

// Joins run to the run right before it when both hold plain text with the same properties; the
// run itself is gone afterwards.
bool JoinWithPreviousRun(pugi::xml_node run, const WordNames& names) {
    if (!run || !run.parent()) {
        return false;
    }
    pugi::xml_node previous = PreviousElementSibling(run);
    if (!previous || !names.Is(previous, "r") || !IsPlainTextRun(previous, names) ||
        !IsPlainTextRun(run, names) ||
        !SameXml(previous.child(names.rPr.c_str()), run.child(names.rPr.c_str()))) {
        return false;
    }
    for (pugi::xml_node child = run.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        pugi::xml_node last = previous.last_child();
        if (names.Is(child, "rPr")) {
            // the properties are the previous run's already
        } else if (names.Is(child, "t") && last && names.Is(last, "t")) {
            SetTextPreserving(last, TextOf(last) + TextOf(child));
        } else {
            previous.append_move(child);
        }
        child = next;
    }
    run.parent().remove_child(run);
    return true;
}

pugi::xml_node NextBlockSibling(pugi::xml_node node) {
    for (pugi::xml_node sibling = node.next_sibling(); sibling; sibling = sibling.next_sibling()) {
        if (sibling.type() == pugi::node_element) {
            return sibling;
        }
    }
    return {};
}

// Removes the mark of paragraph: its content joins the next paragraph, whose mark (and with it
// any section break) survives, as when Word deletes a paragraph mark.
bool MergeWithNextParagraph(pugi::xml_node paragraph, const WordNames& names) {
    pugi::xml_node next = NextBlockSibling(paragraph);
    if (!next || !names.Is(next, "p")) {
        return false;
    }
    pugi::xml_node insertAfter = next.child(names.pPr.c_str());
    for (pugi::xml_node child = paragraph.first_child(); child;) {
        pugi::xml_node following = child.next_sibling();
        if (!names.Is(child, "pPr")) {
            insertAfter =
                insertAfter ? next.insert_move_after(child, insertAfter) : next.prepend_move(child);
        }
        child = following;
    }
    paragraph.parent().remove_child(paragraph);
    return true;
}

}  // namespace

std::size_t NormalizeInsertPosition(const Story& story, std::size_t pos) {
    if (story.length() == 0) {
        return 0;
    }
    pos = std::min(pos, story.length() - 1);
    std::size_t index = story.SegmentIndexAt(pos);
    if (index < story.segments().size()) {
        const Segment& segment = story.segments()[index];
        if ((segment.kind == SegmentKind::CellEnd || segment.kind == SegmentKind::RowEnd) &&
            pos > segment.start) {
            pos = segment.start;
        }
    }
    if (pos == story.length() - 1 && story.segments().back().kind == SegmentKind::CellEnd) {
        pos = story.segments().back().start;
    }
    return pos;
}

void ApplyFontToRange(Story& story, std::size_t start, std::size_t end, const FontChange& change,
                      const BorderDefaults& borders) {
    end = std::min(end, story.length());
    if (start >= end || change.Empty()) {
        return;
    }
    EnsureBoundary(story, start);
    EnsureBoundary(story, end);
    const WordNames& names = story.names();
    std::vector<pugi::xml_node> owners;
    std::set<const void*> seen;
    // A position in each paragraph whose runs change, to re-index it after runs are joined.
    std::vector<std::pair<pugi::xml_node, std::size_t>> paragraphs;
    std::size_t first = story.SegmentIndexAt(start);
    for (std::size_t i = first; i < story.segments().size(); ++i) {
        const Segment& segment = story.segments()[i];
        if (segment.start >= end) {
            break;
        }
        pugi::xml_node owner;
        if (segment.IsContent()) {
            owner = segment.run;
            if (paragraphs.empty() || paragraphs.back().first != segment.paragraph) {
                paragraphs.emplace_back(segment.paragraph, segment.start);
            }
        } else if (segment.kind != SegmentKind::RowEnd && segment.start >= start) {
            owner = MarkProperties(segment.paragraph, names, true);
        }
        if (owner && seen.insert(owner.internal_object()).second) {
            owners.push_back(owner);
        }
    }
    pugi::xml_node followingRun;
    for (pugi::xml_node owner : owners) {
        ApplyFontChange(owner, change, names, borders);
        if (names.Is(owner, "r")) {
            followingRun = NextElementSibling(owner);
        }
    }
    // Runs that now look alike join again, so that formatting put on and taken off again leaves
    // the runs as they were.
    bool joined = false;
    for (pugi::xml_node owner : owners) {
        if (names.Is(owner, "r")) {
            joined = JoinWithPreviousRun(owner, names) || joined;
        }
    }
    if (followingRun) {
        joined = JoinWithPreviousRun(followingRun, names) || joined;
    }
    if (joined) {
        for (const auto& [paragraph, position] : paragraphs) {
            ParagraphSpan span = SpanAt(story, position);
            story.ReindexParagraphs(span.start, span.end, paragraph, paragraph);
        }
    }
    // Formatting moves no position, but whoever shows the text must draw it again.
    story.ReportChange(start, end, end);
    story.dirty = true;
}

CharFormat SegmentFormat(const Segment& segment, const WordNames& names) {
    if (segment.IsContent()) {
        return ReadCharFormat(segment.run.child(names.rPr.c_str()), names);
    }
    pugi::xml_node pPr =
        segment.paragraph ? segment.paragraph.child(names.pPr.c_str()) : pugi::xml_node();
    return ReadCharFormat(pPr ? pPr.child(names.rPr.c_str()) : pugi::xml_node(), names);
}

std::vector<CharFormat> FormatsInRange(const Story& story, std::size_t start, std::size_t end) {
    const WordNames& names = story.names();
    std::vector<CharFormat> formats;
    const auto& segments = story.segments();
    auto formatOf = [&](const Segment& segment) { return SegmentFormat(segment, names); };
    if (segments.empty()) {
        formats.push_back(CharFormat{});
        return formats;
    }
    if (start >= end) {
        std::size_t index = std::min(story.SegmentIndexAt(start), segments.size() - 1);
        if (index > 0 && segments[index - 1].IsContent() &&
            segments[index - 1].paragraph == segments[index].paragraph) {
            --index;
        }
        formats.push_back(formatOf(segments[index]));
        return formats;
    }
    for (std::size_t i = story.SegmentIndexAt(start); i < segments.size(); ++i) {
        if (segments[i].start >= end) {
            break;
        }
        if (segments[i].kind != SegmentKind::RowEnd) {
            formats.push_back(formatOf(segments[i]));
        }
    }
    return formats;
}

std::size_t InsertText(Story& story, std::size_t pos, std::u16string_view text,
                       const FontChange& pending, const BorderDefaults& borders) {
    std::size_t inserted = 0;
    std::size_t pieceStart = 0;
    pos = NormalizeInsertPosition(story, pos);
    while (pieceStart <= text.size()) {
        std::size_t pieceEnd = text.find_first_of(u"\r\n", pieceStart);
        if (pieceEnd == std::u16string_view::npos) {
            pieceEnd = text.size();
        }
        std::u16string piece = Sanitized(text.substr(pieceStart, pieceEnd - pieceStart));
        if (!piece.empty()) {
            const WordNames& names = story.names();
            InsertContent(
                story, pos,
                [&](pugi::xml_node run, pugi::xml_node after) {
                    return AppendTextElements(run, after, piece, names);
                },
                pending, borders);
            pos += piece.size();
            inserted += piece.size();
        }
        if (pieceEnd == text.size()) {
            break;
        }
        inserted += InsertParagraphMark(story, pos);
        pos += 1;
        pieceStart = pieceEnd + 1;
        if (text[pieceEnd] == u'\r' && pieceStart < text.size() && text[pieceStart] == u'\n') {
            ++pieceStart;
        }
    }
    story.dirty = true;
    return inserted;
}

std::size_t InsertRunElement(Story& story, std::size_t pos, pugi::xml_node element,
                             const FontChange& pending, const BorderDefaults& borders) {
    pos = NormalizeInsertPosition(story, pos);
    // A picture goes behind the element before it, never into a text element.
    InsertContent(
        story, pos,
        [&](pugi::xml_node run, pugi::xml_node after) {
            return after ? run.insert_copy_after(element, after) : run.append_copy(element);
        },
        pending, borders);
    story.dirty = true;
    return 1;
}

std::size_t InsertParagraphMark(Story& story, std::size_t pos) {
    const WordNames& names = story.names();
    pos = NormalizeInsertPosition(story, pos);
    EnsureBoundary(story, pos);
    std::size_t index = story.SegmentIndexAt(pos);
    Segment at = story.segments()[index];
    if (at.kind == SegmentKind::RowEnd) {
        throw WordError("不能在表格行尾插入段落。");
    }
    pugi::xml_node paragraph = at.paragraph;
    ParagraphSpan span = SpanAt(story, pos);
    pugi::xml_node first = paragraph.parent().insert_child_before(names.p.c_str(), paragraph);
    CopyParagraphAttributes(paragraph, first);
    if (pugi::xml_node pPr = paragraph.child(names.pPr.c_str())) {
        pugi::xml_node copy = first.append_copy(pPr);
        // The section break belongs to the paragraph that keeps the old mark.
        copy.remove_child(names.Q("sectPr").c_str());
        copy.remove_child(names.Q("pPrChange").c_str());
    }
    pugi::xml_node boundary;  // first child of paragraph that stays with the old mark
    if (at.IsContent()) {
        pugi::xml_node node = at.run;
        while (node.parent() != paragraph) {
            pugi::xml_node container = node.parent();
            bool contentBefore = false;
            for (pugi::xml_node child = container.first_child(); child != node;
                 child = child.next_sibling()) {
                if (child.type() == pugi::node_element && !IsPropertyElement(child)) {
                    contentBefore = true;
                }
            }
            if (contentBefore) {
                pugi::xml_node front =
                    container.parent().insert_child_before(container.name(), container);
                CopyAttributes(container, front);
                for (pugi::xml_node child = container.first_child(); child != node;) {
                    pugi::xml_node next = child.next_sibling();
                    if (IsPropertyElement(child)) {
                        front.append_copy(child);
                    } else {
                        front.append_move(child);
                    }
                    child = next;
                }
            }
            node = container;
        }
        boundary = node;
    }
    for (pugi::xml_node child = paragraph.first_child(); child && child != boundary;) {
        pugi::xml_node next = child.next_sibling();
        if (!names.Is(child, "pPr")) {
            first.append_move(child);
        }
        child = next;
    }
    story.ReindexParagraphs(span.start, span.end, first, paragraph);
    story.dirty = true;
    return 1;
}

std::size_t DeleteRange(Story& story, std::size_t start, std::size_t end) {
    end = std::min(end, story.length());
    if (start >= end) {
        return 0;
    }
    const WordNames& names = story.names();
    std::vector<Segment> touched;
    for (std::size_t i = story.SegmentIndexAt(start); i < story.segments().size(); ++i) {
        if (story.segments()[i].start >= end) {
            break;
        }
        touched.push_back(story.segments()[i]);
    }
    std::size_t storyLength = story.length();
    bool withinOneParagraph = !touched.empty();
    for (const Segment& segment : touched) {
        withinOneParagraph = withinOneParagraph && segment.IsContent() &&
                             segment.paragraph == touched.front().paragraph;
    }
    ParagraphSpan span = SpanAt(story, start);
    std::size_t removed = 0;
    // Runs left without content go once nothing still to be deleted lies in them. Deleting runs
    // backwards, everything collected lies behind the paragraph mark reached, so they go before
    // a paragraph is merged with the next: merging then moves only what is left, and deleting
    // many paragraphs stays linear.
    std::vector<pugi::xml_node> runs;
    auto removeEmptyRuns = [&runs, &names] {
        std::sort(runs.begin(), runs.end(), [](pugi::xml_node a, pugi::xml_node b) {
            return a.internal_object() < b.internal_object();
        });
        runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
        for (pugi::xml_node run : runs) {
            RemoveIfEmptyRun(run, names);
        }
        runs.clear();
    };
    for (auto it = touched.rbegin(); it != touched.rend(); ++it) {
        Segment segment = *it;
        std::size_t from = std::max(start, segment.start) - segment.start;
        std::size_t to = std::min(end, segment.end()) - segment.start;
        switch (segment.kind) {
            case SegmentKind::Text: {
                std::u16string value = TextOf(segment.node);
                value.erase(from, to - from);
                if (value.empty()) {
                    segment.run.remove_child(segment.node);
                } else {
                    SetTextPreserving(segment.node, value);
                }
                runs.push_back(segment.run);
                removed += to - from;
                break;
            }
            case SegmentKind::Symbol:
            case SegmentKind::Picture:
                segment.run.remove_child(TopChildInRun(segment.run, segment.node));
                runs.push_back(segment.run);
                removed += 1;
                break;
            case SegmentKind::ParagraphMark:
                removeEmptyRuns();
                if (segment.end() < storyLength &&
                    MergeWithNextParagraph(segment.paragraph, names)) {
                    removed += 1;
                }
                break;
            case SegmentKind::CellEnd:
            case SegmentKind::RowEnd:
                break;
        }
    }
    removeEmptyRuns();
    if (withinOneParagraph) {
        story.ReindexParagraphs(span.start, span.end, touched.front().paragraph,
                                touched.front().paragraph);
    } else {
        story.Rebuild();
    }
    story.dirty = true;
    return removed;
}

}  // namespace zudu::word
