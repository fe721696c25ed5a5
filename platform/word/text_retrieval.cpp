#include "platform/word/text_retrieval.h"

#include <algorithm>

#include "platform/word/char_format.h"
#include "platform/word/document_context.h"
#include "platform/word/story.h"
#include "platform/word/story_edit.h"

namespace zudu::word {
namespace {

bool IsHidden(const Segment& segment, const WordNames& names) {
    const bool formatted = segment.IsContent() || segment.kind == SegmentKind::ParagraphMark;
    return formatted && SegmentFormat(segment, names).hidden;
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
