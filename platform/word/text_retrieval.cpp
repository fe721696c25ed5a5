#include "platform/word/text_retrieval.h"

#include <algorithm>

#include "platform/word/char_format.h"
#include "platform/word/document_context.h"
#include "platform/word/story.h"

namespace zudu::word {
namespace {

bool IsHidden(const Segment& segment, const WordNames& names) {
    if (segment.IsContent())
        return ReadCharFormat(segment.run.child(names.rPr.c_str()), names).hidden;
    if (segment.kind != SegmentKind::ParagraphMark || !segment.paragraph)
        return false;
    const pugi::xml_node pPr = segment.paragraph.child(names.pPr.c_str());
    return pPr && ReadCharFormat(pPr.child(names.rPr.c_str()), names).hidden;
}

}  // namespace

bool TextRetrievalMode::IncludeHiddenText() const {
    if (includeHiddenText_)
        return *includeHiddenText_;
    return document_->ShowsHiddenText();
}

std::u16string StoryText(const Story& story, std::size_t start, std::size_t end,
                         bool includeHidden) {
    end = std::min(end, story.length());
    start = std::min(start, end);
    if (includeHidden || start == end)
        return story.Text(start, end);
    std::u16string text;
    const WordNames& names = story.names();
    std::size_t pos = start;
    for (std::size_t i = story.SegmentIndexAt(start); i < story.SegmentCount() && pos < end; ++i) {
        const Segment segment = story.SegmentAt(i);
        if (segment.end() <= pos)
            continue;
        const std::size_t from = std::max(segment.start, pos);
        const std::size_t to = std::min(segment.end(), end);
        // Characters no segment holds are read as they stand.
        if (segment.start > pos)
            text += story.Text(pos, std::min(segment.start, end));
        if (from < to && !IsHidden(segment, names))
            text += story.Text(from, to);
        pos = std::max(pos, to);
    }
    if (pos < end)
        text += story.Text(pos, end);
    return text;
}

}  // namespace zudu::word
