#include "documents/fulltext/fulltext_text.h"

#include <algorithm>
#include <array>

#include "platform/text/trim.h"

namespace zudu {
namespace {

constexpr std::array<char16_t, 4> kSentenceEnds = {u'.', u'!', u'。', u'！'};

bool IsSentenceEnd(char16_t unit) {
    return std::find(kSentenceEnds.begin(), kSentenceEnds.end(), unit) != kSentenceEnds.end();
}

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

}  // namespace

std::u16string TrimSentence(std::u16string_view text) {
    return text::TrimWhiteAndControl(text);
}

std::u16string TrimBoxSentence(std::u16string_view text) {
    if (TrimSentence(RemoveAll(std::u16string(text), std::u16string_view(&kPicturePlaceholder, 1)))
            .empty()) {
        return {};
    }
    const auto keeps = [](char16_t unit) {
        return unit == kPicturePlaceholder || !text::IsWhiteOrControl(unit);
    };
    const auto first = std::find_if(text.begin(), text.end(), keeps);
    const auto last = std::find_if(text.rbegin(), text.rend(), keeps).base();
    return std::u16string(first, last);
}

bool HoldsSegmentMarks(std::u16string_view text) {
    return Contains(text, kOpenMark) || Contains(text, kMiddleMarkStart) ||
           Contains(text, kMiddleMarkEnd) || Contains(text, kCloseMark);
}

std::u16string RemoveAll(std::u16string text, std::u16string_view mark) {
    if (mark.empty())
        return text;
    for (auto at = text.find(mark); at != std::u16string::npos; at = text.find(mark, at)) {
        text.erase(at, mark.size());
    }
    return text;
}

std::u16string PrepareWalkSource(std::u16string source) {
    std::replace(source.begin(), source.end(), kPicturePlaceholder, u' ');
    const auto open = source.find(kOpenMark);
    const auto middle = source.find(kMiddleMarkStart);
    if (open != std::u16string::npos && middle != std::u16string::npos) {
        // A middle mark in front of the open mark leaves nothing between them.
        const auto from = open + kOpenMark.size();
        source = middle > from ? source.substr(from, middle - from) : std::u16string();
    }
    return RemoveAll(std::move(source), kOpenMark);
}

bool EndsLikeSentence(std::u16string_view source) {
    return !source.empty() && IsSentenceEnd(source.back());
}

bool HoldsSentenceEnd(std::u16string_view source) {
    return std::any_of(source.begin(), source.end(), IsSentenceEnd);
}

}  // namespace zudu
