#include "platform/word/range.h"

#include <algorithm>

#include "platform/word/document_context.h"
#include "platform/word/list_conversion.h"
#include "platform/word/sentences.h"
#include "platform/word/story_edit.h"
#include "platform/word/word_error.h"

namespace zudu::word {
namespace {

template <typename Next>
std::vector<std::pair<std::size_t, std::size_t>> SpansOver(const Story& story, std::size_t start,
                                                           std::size_t end, Next spanAt) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t length = story.length();
    if (length == 0) {
        return spans;
    }
    std::size_t pos = std::min(start, length - 1);
    do {
        std::pair<std::size_t, std::size_t> span = spanAt(pos);
        if (span.second <= span.first) {
            break;
        }
        spans.push_back(span);
        pos = span.second;
    } while (pos < end && pos < length);
    return spans;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> SentenceSpans(const Story& story,
                                                               std::size_t start, std::size_t end) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const SentenceSpan& sentence : SentencesOverlapping(story.text(), start, end)) {
        spans.emplace_back(sentence.start, sentence.end);
    }
    return spans;
}

std::vector<std::pair<std::size_t, std::size_t>> ParagraphSpans(const Story& story,
                                                                std::size_t start,
                                                                std::size_t end) {
    return SpansOver(story, start, end, [&](std::size_t pos) {
        return std::make_pair(story.ParagraphStart(pos), story.ParagraphEnd(pos));
    });
}

Fields FieldsIn(const Story& story, std::size_t start, std::size_t end) {
    std::vector<FieldInfo> found;
    for (const FieldInfo& field : story.fields()) {
        bool overlaps = start < end ? field.resultStart < end && field.resultEnd > start
                                    : field.resultStart <= start && start < field.resultEnd;
        if (overlaps) {
            found.push_back(field);
        }
    }
    // Word counts fields in the order they begin; a field holding another begins first.
    std::stable_sort(found.begin(), found.end(), [](const FieldInfo& a, const FieldInfo& b) {
        return a.resultStart != b.resultStart ? a.resultStart < b.resultStart
                                              : a.resultEnd > b.resultEnd;
    });
    std::vector<Field> fields;
    fields.reserve(found.size());
    for (const FieldInfo& field : found) {
        fields.emplace_back(field.type, field.code);
    }
    return Fields(std::move(fields));
}

std::vector<std::size_t> PicturesIn(const Story& story, std::size_t start, std::size_t end) {
    std::vector<std::size_t> positions;
    for (const Segment& segment : story.segments()) {
        if (segment.kind == SegmentKind::Picture && segment.start >= start && segment.start < end) {
            positions.push_back(segment.start);
        }
    }
    return positions;
}

Sentences::Sentences(DocumentContext* document, Story* story,
                     std::vector<std::pair<std::size_t, std::size_t>> spans)
    : document_(document), story_(story), spans_(std::move(spans)) {}

Range Sentences::Item(long index) const {
    if (index < 1 || index > Count()) {
        throw WordError("集合中所要求的成员不存在。");
    }
    const auto& [start, end] = spans_[static_cast<std::size_t>(index - 1)];
    return Range(document_, story_, start, end);
}

const Field& Fields::Item(long index) const {
    if (index < 1 || index > Count()) {
        throw WordError("集合中所要求的成员不存在。");
    }
    return fields_[static_cast<std::size_t>(index - 1)];
}

InlineShapes::InlineShapes(DocumentContext* document, Story* story,
                           std::vector<std::size_t> positions)
    : document_(document), story_(story), positions_(std::move(positions)) {}

InlineShape InlineShapes::Item(long index) const {
    if (index < 1 || index > Count()) {
        throw WordError("集合中所要求的成员不存在。");
    }
    return InlineShape(document_, story_, positions_[static_cast<std::size_t>(index - 1)]);
}

int InlineShape::Type() const {
    return wdInlineShapePicture;
}

void ListFormat::ConvertNumbersToText() {
    document_->RequireEditable();
    ConvertListNumbersToText(*document_, start_, end_);
}

Range::Range(DocumentContext* document, Story* story, std::size_t start, std::size_t end)
    : document_(document), story_(story), start_(start), end_(end), retrievalMode_(document) {
    start_ = std::min(start_, story_->length());
    end_ = std::clamp(end_, start_, story_->length());
}

void Range::SetStart(long start) {
    start_ = std::min(static_cast<std::size_t>(std::max(0L, start)), story_->length());
    end_ = std::max(end_, start_);
}

void Range::SetEnd(long end) {
    end_ = std::min(static_cast<std::size_t>(std::max(0L, end)), story_->length());
    start_ = std::min(start_, end_);
}

std::u16string Range::Text() const {
    document_->RequireOpen();
    return StoryText(*story_, start_, end_, retrievalMode_.IncludeHiddenText());
}

void Range::SetText(std::u16string_view text) {
    document_->RequireEditable();
    std::size_t removed = DeleteRange(*story_, start_, end_);
    document_->TextDeleted(story_, start_, end_, removed);
    std::size_t pos = NormalizeInsertPosition(*story_, start_);
    std::size_t inserted =
        InsertText(*story_, pos, text, FontChange{}, document_->borderDefaults());
    document_->TextInserted(story_, pos, inserted);
    start_ = pos;
    end_ = pos + inserted;
}

void Range::Select() const {
    document_->RequireOpen();
    document_->SelectText(story_, start_, end_);
}

void Range::Delete() {
    document_->RequireEditable();
    std::size_t end = end_;
    if (start_ == end) {
        end = std::min(start_ + 1, story_->length());
    }
    std::size_t removed = DeleteRange(*story_, start_, end);
    document_->TextDeleted(story_, start_, end, removed);
    end_ = start_;
}

void Range::InsertParagraph() {
    document_->RequireEditable();
    if (start_ < end_) {
        std::size_t removed = DeleteRange(*story_, start_, end_);
        document_->TextDeleted(story_, start_, end_, removed);
    }
    std::size_t pos = NormalizeInsertPosition(*story_, start_);
    InsertParagraphMark(*story_, pos);
    document_->TextInserted(story_, pos, 1);
    start_ = pos;
    end_ = pos + 1;
}

void Range::Copy() const {
    document_->RequireOpen();
    Clipboard& clipboard = document_->clipboard();
    for (std::size_t position : PicturesIn(*story_, start_, end_)) {
        if (std::optional<ClipboardPicture> picture = document_->PictureAt(*story_, position)) {
            clipboard.SetPicture(std::move(*picture));
            return;
        }
        throw WordError("图片无法复制：文档中没有它的图像。");
    }
    clipboard.SetText(Text());
}

word::Font Range::Font() const {
    return word::Font(document_, story_, start_, end_);
}

SentenceCollection Range::Sentences() const {
    return SentenceCollection(document_, story_, SentenceSpans(*story_, start_, end_));
}

word::Paragraphs Range::Paragraphs() const {
    return word::Paragraphs(document_, story_, ParagraphSpans(*story_, start_, end_));
}

word::Fields Range::Fields() const {
    return FieldsIn(*story_, start_, end_);
}

word::InlineShapes Range::InlineShapes() const {
    return word::InlineShapes(document_, story_, PicturesIn(*story_, start_, end_));
}

word::ListFormat Range::ListFormat() const {
    return word::ListFormat(document_, start_, end_);
}

}  // namespace zudu::word
