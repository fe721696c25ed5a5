#include "platform/word/selection.h"

#include <algorithm>

#include "platform/word/document_context.h"
#include "platform/word/story_edit.h"
#include "platform/word/text_retrieval.h"
#include "platform/word/word_error.h"

namespace zudu::word {
namespace {

bool IsWordCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           c == u'_' || c >= 0x00C0;
}

}  // namespace

Selection::Selection(DocumentContext* document) : document_(document), story_(nullptr) {}

void Selection::SetRange(Story* story, std::size_t start, std::size_t end) {
    story_ = story;
    std::size_t length = story_->length();
    start = std::min(start, length);
    end = std::min(end, length);
    if (start > end) {
        std::swap(start, end);
    }
    if (start == end) {
        start = end = NormalizeInsertPosition(*story_, start);
    }
    start_ = start;
    end_ = end;
    endActive_ = true;
    pending_ = FontChange{};
    document_->SelectionChanged();
}

void Selection::SetAnchorAndActive(Story* story, std::size_t anchor, std::size_t active) {
    SetRange(story, anchor, active);
    if (active < anchor && start_ != end_) {
        endActive_ = false;
    }
}

void Selection::SetStart(long start) {
    std::size_t value = static_cast<std::size_t>(std::max(0L, start));
    SetRange(story_, value, std::max(value, end_));
}

void Selection::SetEnd(long end) {
    std::size_t value = static_cast<std::size_t>(std::max(0L, end));
    SetRange(story_, std::min(value, start_), value);
}

std::u16string Selection::Text() const {
    document_->RequireOpen();
    return StoryText(*story_, start_, end_, document_->ShowsHiddenText());
}

word::Range Selection::Range() const {
    return word::Range(document_, story_, start_, end_);
}

word::Font Selection::Font() {
    return word::Font(document_, story_, start_, end_, &pending_);
}

word::Find Selection::Find() {
    return word::Find(&document_->findSettings(), this);
}

word::Sentences Selection::Sentences() const {
    return Range().Sentences();
}
word::Paragraphs Selection::Paragraphs() const {
    return Range().Paragraphs();
}
word::Fields Selection::Fields() const {
    return Range().Fields();
}
word::InlineShapes Selection::InlineShapes() const {
    return Range().InlineShapes();
}

std::size_t Selection::CaretLimit() const {
    return story_->length() == 0 ? 0 : story_->length() - 1;
}

std::size_t Selection::NextPosition(std::size_t pos, std::size_t limit) const {
    if (pos >= limit) {
        return limit;
    }
    std::size_t index = story_->SegmentIndexAt(pos);
    std::size_t next = pos + 1;
    if (index < story_->segments().size()) {
        const Segment& segment = story_->segments()[index];
        if (segment.IsMark() && segment.length == 2) {
            next = segment.end();
        }
    }
    return std::min(next, limit);
}

std::size_t Selection::PreviousPosition(std::size_t pos) const {
    if (pos == 0) {
        return 0;
    }
    std::size_t index = story_->SegmentIndexAt(pos - 1);
    if (index < story_->segments().size()) {
        const Segment& segment = story_->segments()[index];
        if (segment.IsMark() && segment.length == 2) {
            return segment.start;
        }
    }
    return pos - 1;
}

std::size_t Selection::StepTarget(int unit, std::size_t pos, bool right, std::size_t limit) const {
    switch (unit) {
        case wdCharacter:
            return right ? NextPosition(pos, limit) : PreviousPosition(pos);
        case wdWord: {
            if (right) {
                std::size_t next = pos;
                while (next < limit && IsWordCharacter(story_->CharAt(next))) {
                    ++next;
                }
                if (next == pos) {
                    next = NextPosition(pos, limit);
                }
                while (next < limit && story_->CharAt(next) == u' ') {
                    ++next;
                }
                return next;
            }
            std::size_t previous = pos;
            while (previous > 0 && story_->CharAt(previous - 1) == u' ') {
                --previous;
            }
            if (previous > 0 && IsWordCharacter(story_->CharAt(previous - 1))) {
                while (previous > 0 && IsWordCharacter(story_->CharAt(previous - 1))) {
                    --previous;
                }
                return previous;
            }
            return PreviousPosition(previous);
        }
        case wdSentence: {
            auto spans = SentenceSpans(*story_, pos, pos);
            if (right) {
                return spans.empty() ? limit : std::min(spans.front().second, limit);
            }
            std::size_t start = spans.empty() ? 0 : spans.front().first;
            if (start < pos) {
                return start;
            }
            auto before = SentenceSpans(*story_, PreviousPosition(pos), PreviousPosition(pos));
            return before.empty() ? 0 : before.front().first;
        }
        case wdParagraph:
        case wdLine:
            if (right) {
                return std::min(story_->ParagraphEnd(pos), limit);
            }
            if (pos > 0 && story_->ParagraphStart(pos) == pos) {
                return story_->ParagraphStart(PreviousPosition(pos));
            }
            return story_->ParagraphStart(pos);
        case wdStory:
            return right ? limit : 0;
        default:
            throw WordError("单位 " + std::to_string(unit) + " 不能用于这种移动。");
    }
}

void Selection::CollapseTo(std::size_t pos) {
    SetRange(story_, pos, pos);
}

void Selection::PlaceActiveEnd(std::size_t active, bool) {
    std::size_t anchor = endActive_ ? start_ : end_;
    start_ = std::min(active, anchor);
    end_ = std::max(active, anchor);
    endActive_ = active >= anchor;
    pending_ = FontChange{};
    document_->SelectionChanged();
}

long Selection::MoveRight(int unit, long count, int extend) {
    return Move(unit, count, extend, true);
}

long Selection::MoveLeft(int unit, long count, int extend) {
    return Move(unit, count, extend, false);
}

long Selection::Move(int unit, long count, int extend, bool forward) {
    document_->RequireOpen();
    long moved = 0;
    if (extend == wdExtend) {
        std::size_t active = endActive_ ? end_ : start_;
        for (long i = 0; i < count; ++i) {
            std::size_t next = StepTarget(unit, active, forward, story_->length());
            if (next == active) {
                break;
            }
            active = next;
            ++moved;
        }
        PlaceActiveEnd(active, true);
        return moved;
    }
    // Moving a selection first collapses it to its end in the direction of the move; that
    // counts as one step.
    std::size_t pos = forward ? start_ : end_;
    if (!Collapsed()) {
        pos = forward ? end_ : start_;
        moved = 1;
        --count;
    }
    for (long i = 0; i < count; ++i) {
        std::size_t next = StepTarget(unit, pos, forward, CaretLimit());
        if (next == pos) {
            break;
        }
        pos = next;
        ++moved;
    }
    CollapseTo(pos);
    return moved;
}

// Home and End know lines (paragraphs here) and the story, nothing else.
void Selection::RequireKeyUnit(int unit, std::string_view key) {
    if (unit != wdLine && unit != wdParagraph && unit != wdStory) {
        throw WordError("单位 " + std::to_string(unit) + " 不能用于 " + std::string(key) + "。");
    }
}

long Selection::MoveKeyTo(std::size_t target, int extend) {
    std::size_t from = endActive_ ? end_ : start_;
    bool moves = extend == wdExtend ? target != from : !(Collapsed() && start_ == target);
    if (extend == wdExtend) {
        PlaceActiveEnd(target, true);
    } else {
        CollapseTo(target);
    }
    return moves ? 1 : 0;
}

long Selection::HomeKey(int unit, int extend) {
    document_->RequireOpen();
    RequireKeyUnit(unit, "HomeKey");
    std::size_t from = endActive_ ? end_ : start_;
    std::size_t target = 0;
    if (unit != wdStory) {
        target = story_->ParagraphStart(extend == wdExtend ? from : start_);
    }
    return MoveKeyTo(target, extend);
}

long Selection::EndKey(int unit, int extend) {
    document_->RequireOpen();
    RequireKeyUnit(unit, "EndKey");
    std::size_t from = endActive_ ? end_ : start_;
    std::size_t target = CaretLimit();
    if (unit != wdStory) {
        std::size_t pos = extend == wdExtend ? from : end_;
        if (pos > start_ && extend != wdExtend) {
            --pos;
        }
        target = story_->ParagraphEnd(pos);
        if (target >= 2 && story_->CharAt(target - 1) == u'\a' &&
            story_->CharAt(target - 2) == u'\r') {
            target -= 2;
        } else if (target >= 1 && story_->CharAt(target - 1) == u'\r') {
            target -= 1;
        }
    }
    return MoveKeyTo(target, extend);
}

void Selection::Collapse(int direction) {
    document_->RequireOpen();
    CollapseTo(direction == wdCollapseStart ? start_ : end_);
}

void Selection::ReplaceSelection(std::u16string_view text) {
    const BorderDefaults borders = document_->borderDefaults();
    std::size_t start = start_, end = end_;
    std::size_t index = story_->SegmentIndexAt(start);
    bool firstIsContent = index < story_->segments().size() &&
                          story_->segments()[index].kind != SegmentKind::Picture &&
                          story_->segments()[index].IsContent();
    if (firstIsContent && !text.empty()) {
        // Typed over a selection, text takes the formatting of the first selected character:
        // it goes in right behind that character, which then leaves with the rest.
        std::size_t inserted = InsertText(*story_, start + 1, text, FontChange{}, borders);
        DeleteRange(*story_, start + 1 + inserted, end + inserted);
        DeleteRange(*story_, start, start + 1);
        CollapseTo(start + inserted);
        return;
    }
    DeleteRange(*story_, start, end);
    std::size_t pos = NormalizeInsertPosition(*story_, start);
    std::size_t inserted = InsertText(*story_, pos, text, FontChange{}, borders);
    CollapseTo(pos + inserted);
}

void Selection::TypeText(std::u16string_view text) {
    document_->RequireEditable();
    if (!Collapsed()) {
        ReplaceSelection(text);
        return;
    }
    std::size_t pos = NormalizeInsertPosition(*story_, start_);
    std::size_t inserted = InsertText(*story_, pos, text, pending_, document_->borderDefaults());
    CollapseTo(pos + inserted);
}

void Selection::TypeParagraph() {
    TypeText(u"\r");
}

void Selection::TypeBackspace() {
    document_->RequireEditable();
    if (!Collapsed()) {
        DeleteRange(*story_, start_, end_);
        CollapseTo(start_);
        return;
    }
    if (start_ == 0) {
        return;
    }
    std::size_t previous = PreviousPosition(start_);
    std::size_t removed = DeleteRange(*story_, previous, start_);
    CollapseTo(start_ - removed);
}

long Selection::Delete(int unit, long count) {
    document_->RequireEditable();
    if (!Collapsed()) {
        DeleteRange(*story_, start_, end_);
        CollapseTo(start_);
        return 1;
    }
    std::size_t target = start_;
    for (long i = 0; i < count; ++i) {
        target = StepTarget(unit, target, true, story_->length());
    }
    std::size_t removed = DeleteRange(*story_, start_, target);
    CollapseTo(start_);
    return removed > 0 ? count : 0;
}

void Selection::PasteAndFormat(int) {
    document_->RequireEditable();
    Clipboard& clipboard = document_->clipboard();
    if (std::optional<ClipboardPicture> picture = clipboard.Picture()) {
        if (!Collapsed()) {
            DeleteRange(*story_, start_, end_);
        }
        std::size_t pos = NormalizeInsertPosition(*story_, start_);
        pugi::xml_document scratch;
        pugi::xml_node drawing = document_->MakeInlinePicture(scratch, *picture);
        InsertRunElement(*story_, pos, drawing, pending_, document_->borderDefaults());
        document_->ChangedStructure();
        CollapseTo(pos + 1);
        return;
    }
    if (std::optional<std::u16string> text = clipboard.Text()) {
        TypeText(*text);
        return;
    }
    throw WordError("剪贴板上没有可粘贴的内容。");
}

void Selection::ClearFormatting() {
    document_->RequireEditable();
    FontChange change;
    change.clearAll = true;
    if (Collapsed()) {
        pending_.Merge(change);
        return;
    }
    ApplyFontToRange(*story_, start_, end_, change, document_->borderDefaults());
}

void Selection::Copy() const {
    Range().Copy();
}

void Selection::AfterInsert(Story* story, std::size_t pos, std::size_t count) {
    if (story != story_) {
        return;
    }
    if (start_ > pos) {
        start_ += count;
    }
    if (end_ > pos) {
        end_ += count;
    }
}

void Selection::AfterDelete(Story* story, std::size_t start, std::size_t end, std::size_t removed) {
    if (story != story_) {
        return;
    }
    auto adjust = [&](std::size_t pos) {
        if (pos <= start) {
            return pos;
        }
        return pos <= end ? start : pos - removed;
    };
    start_ = adjust(start_);
    end_ = adjust(end_);
}

}  // namespace zudu::word
