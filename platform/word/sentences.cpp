#include "platform/word/sentences.h"

#include <algorithm>

namespace zudu::word {

namespace {

constexpr char16_t kParagraphMark = u'\r';
constexpr char16_t kCellEnd = u'\a';

bool IsFullWidthEndMark(char16_t unit) {
    return unit == u'\u3002' || unit == u'\uFF01' || unit == u'\uFF1F';
}

bool IsEndMark(char16_t unit) {
    return unit == u'.' || unit == u'!' || unit == u'?' || IsFullWidthEndMark(unit);
}

// Closing quotes and brackets that stay with the end mark before them.
bool IsCloser(char16_t unit) {
    constexpr std::u16string_view kClosers =
        u"\"')]}\u2019\u201D\u00BB\u300D\u300F\uFF09\u3011\u300B\u3009\uFF3D\uFF5D";
    return kClosers.find(unit) != std::u16string_view::npos;
}

bool IsBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\v' || unit == u'\u00A0' || unit == u'\u3000';
}

// The end of the paragraph mark at `at`, with the U+0007 that makes it a cell end.
std::size_t AfterParagraphMark(std::u16string_view text, std::size_t at) {
    return at + 1 < text.size() && text[at + 1] == kCellEnd ? at + 2 : at + 1;
}

bool StartsParagraph(std::u16string_view text, std::size_t at) {
    if (at == 0) {
        return true;
    }
    if (text[at - 1] == kParagraphMark) {
        return text[at] != kCellEnd;
    }
    return text[at - 1] == kCellEnd && at >= 2 && text[at - 2] == kParagraphMark;
}

// Whether a sentence begins at `at`, judged from the characters just before it: the blanks and
// the run of end marks and closers that SentenceEnd would have read there.
bool StartsSentence(std::u16string_view text, std::size_t at) {
    if (at == 0 || StartsParagraph(text, at)) {
        return true;
    }
    const char16_t first = text[at];
    if (IsBlank(first) || first == kParagraphMark ||
        (first == kCellEnd && text[at - 1] == kParagraphMark)) {
        return false;
    }
    std::size_t runEnd = at;
    while (runEnd > 0 && IsBlank(text[runEnd - 1])) {
        --runEnd;
    }
    const bool blanks = runEnd < at;
    if (!blanks && (IsEndMark(first) || IsCloser(first))) {
        return false;  // the run of marks goes on here
    }
    std::size_t runStart = runEnd;
    while (runStart > 0 && (IsEndMark(text[runStart - 1]) || IsCloser(text[runStart - 1]))) {
        --runStart;
    }
    // SentenceEnd enters the run at its first end mark; closers before that are ordinary text.
    while (runStart < runEnd && !IsEndMark(text[runStart])) {
        ++runStart;
    }
    if (runStart == runEnd) {
        return false;
    }
    const bool fullWidth =
        std::any_of(text.begin() + runStart, text.begin() + runEnd, IsFullWidthEndMark);
    return blanks || fullWidth;
}

}  // namespace

std::size_t SentenceEnd(std::u16string_view text, std::size_t start) {
    const std::size_t size = text.size();
    std::size_t at = start;
    while (at < size) {
        if (text[at] == kParagraphMark) {
            return AfterParagraphMark(text, at);
        }
        if (!IsEndMark(text[at])) {
            ++at;
            continue;
        }
        bool fullWidth = false;
        std::size_t afterMarks = at;
        while (afterMarks < size && (IsEndMark(text[afterMarks]) || IsCloser(text[afterMarks]))) {
            fullWidth = fullWidth || IsFullWidthEndMark(text[afterMarks]);
            ++afterMarks;
        }
        std::size_t afterBlanks = afterMarks;
        while (afterBlanks < size && IsBlank(text[afterBlanks])) {
            ++afterBlanks;
        }
        if (afterBlanks == size) {
            return size;
        }
        if (text[afterBlanks] == kParagraphMark) {
            return AfterParagraphMark(text, afterBlanks);
        }
        if (afterBlanks > afterMarks || fullWidth) {
            return afterBlanks;
        }
        at = afterMarks;
    }
    return size;
}

SentenceSpan SentenceAt(std::u16string_view text, std::size_t pos) {
    if (text.empty()) {
        return {0, 0};
    }
    pos = std::min(pos, text.size() - 1);
    // Looking back only as far as the sentence's own start keeps this cheap in a paragraph of
    // any length, such as a text file without line breaks.
    std::size_t start = pos;
    while (!StartsSentence(text, start)) {
        --start;
    }
    return {start, SentenceEnd(text, start)};
}

std::vector<SentenceSpan> Sentences(std::u16string_view text) {
    std::vector<SentenceSpan> sentences;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = SentenceEnd(text, start);
        sentences.push_back({start, end});
        start = end;
    }
    return sentences;
}

std::vector<SentenceSpan> SentencesOverlapping(std::u16string_view text, std::size_t from,
                                               std::size_t to) {
    std::vector<SentenceSpan> sentences{SentenceAt(text, from)};
    to = std::min(to, text.size());
    for (std::size_t start = sentences.back().end; start < to;) {
        const std::size_t end = SentenceEnd(text, start);
        sentences.push_back({start, end});
        start = end;
    }
    return sentences;
}

}  // namespace zudu::word
