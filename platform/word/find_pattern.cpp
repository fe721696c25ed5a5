#include "platform/word/find_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/text/utf8.h"

namespace zudu::word {

namespace {

// The pieces every generated expression is made of. Patterns are compiled without PCRE2_UTF, so
// that a lone surrogate in a document or a pattern is an ordinary unit rather than an error;
// PCRE2_UCP still gives Unicode properties and case folding per unit.
constexpr std::u16string_view kWordUnit = u"[\\p{L}\\p{M}\\p{N}_]";
constexpr std::u16string_view kCjkUnit = u"[\\p{Han}\\p{Hiragana}\\p{Katakana}\\p{Hangul}]";
constexpr std::u16string_view kAnyCharacter =
    u"(?:[\\x{d800}-\\x{dbff}][\\x{dc00}-\\x{dfff}]|(?s:.))";
constexpr std::u16string_view kShortestRun = u"(?s:.)*?";

std::u16string Concat(std::initializer_list<std::u16string_view> parts) {
    std::u16string result;
    for (std::u16string_view part : parts) {
        result += part;
    }
    return result;
}

// A position between two words: one side is no word character, or CJK meets other word text.
std::u16string WordBoundary() {
    return Concat({u"(?:(?<!", kWordUnit, u")|(?!", kWordUnit, u")|(?<=", kCjkUnit, u")(?!",
                   kCjkUnit, u")|(?<!", kCjkUnit, u")(?=", kCjkUnit, u"))"});
}

std::u16string WordStart() {
    return Concat({WordBoundary(), u"(?=", kWordUnit, u")"});
}
std::u16string WordEnd() {
    return Concat({u"(?<=", kWordUnit, u")", WordBoundary()});
}

std::u16string UnitLiteral(char16_t unit) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\x{%04x}", static_cast<unsigned>(unit));
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool IsDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

std::string Quoted(std::u16string_view text) {
    return "\"" + text::ToUtf8(text) + "\"";
}

[[noreturn]] void ThrowInvalidPattern(std::u16string_view pattern, const std::string& reason) {
    throw FindPatternError("查找内容 " + Quoted(pattern) + " 不是有效的通配符表达式：" + reason +
                           "。");
}

void CheckLength(std::u16string_view text, const char* what) {
    if (text.size() > kMaxFindTextLength) {
        throw FindPatternError(std::string(what) + " can hold at most " +
                               std::to_string(kMaxFindTextLength) + " characters; this one has " +
                               std::to_string(text.size()) + ".");
    }
}

// A caret code at text[at] (which is the caret): the character it stands for and the number of
// units it takes. "^&" is left to the replacement, which alone knows the found text.
struct CaretCode {
    char16_t character;
    std::size_t length;
};

std::optional<CaretCode> ReadCaretCode(std::u16string_view text, std::size_t at) {
    if (at + 1 >= text.size()) {
        return std::nullopt;
    }
    switch (text[at + 1]) {
        case u'p':
            return CaretCode{u'\r', 2};
        case u't':
            return CaretCode{u'\t', 2};
        case u'l':
            return CaretCode{u'\v', 2};
        case u'^':
            return CaretCode{u'^', 2};
        default:
            break;
    }
    std::size_t end = at + 1;
    unsigned value = 0;
    while (end < text.size() && end - at <= 5 && IsDigit(text[end])) {
        value = value * 10 + (text[end] - u'0');
        ++end;
    }
    if (end == at + 1 || value > 0xFFFF) {
        return std::nullopt;
    }
    return CaretCode{static_cast<char16_t>(value), end - at};
}

std::string CaretCodeText(std::u16string_view text, std::size_t at) {
    return Quoted(text.substr(at, 2));
}

// Word's wildcard language turned into a PCRE2 expression, item by item.
class WildcardTranslator {
  public:
    explicit WildcardTranslator(std::u16string_view pattern) : pattern_(pattern) {}

    std::u16string Translate() {
        while (at_ < pattern_.size()) {
            TranslateItem();
        }
        if (openGroups_ > 0) {
            Fail("a \"(\" has no closing \")\"");
        }
        return std::move(out_);
    }

  private:
    [[noreturn]] void Fail(const std::string& reason) const {
        ThrowInvalidPattern(pattern_, reason);
    }

    void Emit(std::u16string_view piece, bool repeatable) {
        out_ += piece;
        repeatable_ = repeatable;
        lastWasHighSurrogate_ = false;
    }

    void EmitLiteral(char16_t unit) {
        // A surrogate pair is one character: a repeat after it repeats both halves.
        if (IsLowSurrogate(unit) && !out_.empty() && lastWasHighSurrogate_) {
            out_.insert(out_.size() - UnitLiteral(0).size(), u"(?:");
            Emit(UnitLiteral(unit) + u")", true);
            return;
        }
        Emit(UnitLiteral(unit), true);
        lastWasHighSurrogate_ = IsHighSurrogate(unit);
    }

    void TranslateItem() {
        const char16_t unit = pattern_[at_];
        switch (unit) {
            case u'\\':
                TranslateEscape();
                return;
            case u'^':
                EmitLiteral(ReadCaret());
                return;
            case u'?':
                Emit(kAnyCharacter, true);
                break;
            case u'*':
                Emit(kShortestRun, false);
                break;
            case u'[':
                TranslateClass();
                return;
            case u'(':
                ++openGroups_;
                ++groups_;
                Emit(u"(", false);
                break;
            case u')':
                if (openGroups_ == 0) {
                    Fail("a \")\" has no opening \"(\"");
                }
                --openGroups_;
                Emit(u")", true);
                break;
            case u'<':
                Emit(WordStart(), false);
                break;
            case u'>':
                Emit(WordEnd(), false);
                break;
            case u'@':
                RequireRepeatable("\"@\"");
                Emit(u"+", false);
                break;
            case u'{':
                TranslateCount();
                return;
            case u']':
            case u'}':
                Fail(Quoted(pattern_.substr(at_, 1)) + " has no opening bracket; write \"\\" +
                     text::ToUtf8(pattern_.substr(at_, 1)) + "\" to find it");
            default:
                EmitLiteral(unit);
                break;
        }
        ++at_;
    }

    void RequireRepeatable(const std::string& what) const {
        if (!repeatable_) {
            Fail(what + " must follow a character, a \"?\", a \"[ ]\" set or a \"( )\" group");
        }
    }

    // "\1" to "\9" repeat what a group found; a backslash before anything else makes it literal.
    void TranslateEscape() {
        if (at_ + 1 >= pattern_.size()) {
            Fail("it ends with a lone \"\\\"");
        }
        const char16_t next = pattern_[at_ + 1];
        at_ += 2;
        if (next >= u'1' && next <= u'9') {
            const int group = next - u'0';
            if (group > groups_) {
                Fail("\"\\" + std::to_string(group) + "\" refers to a group that does not exist");
            }
            Emit(u"\\g{" + std::u16string(1, next) + u"}", true);
            return;
        }
        EmitLiteral(next);
    }

    char16_t ReadCaret() {
        const std::optional<CaretCode> code = ReadCaretCode(pattern_, at_);
        if (!code) {
            Fail(CaretCodeText(pattern_, at_) + " is not a valid special character");
        }
        at_ += code->length;
        return code->character;
    }

    // One member of a "[ ]" set: an escaped character, a caret code or the character itself.
    char16_t ReadSetMember() {
        const char16_t unit = pattern_[at_];
        if (unit == u'\\' && at_ + 1 < pattern_.size()) {
            at_ += 2;
            return pattern_[at_ - 1];
        }
        if (unit == u'^') {
            return ReadCaret();
        }
        ++at_;
        return unit;
    }

    void TranslateClass() {
        const std::size_t open = at_++;
        bool negated = false;
        if (at_ < pattern_.size() && pattern_[at_] == u'!') {
            negated = true;
            ++at_;
        }
        std::u16string members;
        while (at_ < pattern_.size() && pattern_[at_] != u']') {
            const char16_t first = ReadSetMember();
            members += UnitLiteral(first);
            if (at_ + 1 < pattern_.size() && pattern_[at_] == u'-' && pattern_[at_ + 1] != u']') {
                ++at_;
                const char16_t last = ReadSetMember();
                if (last < first) {
                    Fail("the range " + Quoted(std::u16string{first, u'-', last}) +
                         " runs backwards");
                }
                members += u"-" + UnitLiteral(last);
            }
        }
        if (at_ >= pattern_.size()) {
            Fail("the \"[\" at position " + std::to_string(open + 1) + " has no closing \"]\"");
        }
        ++at_;
        if (members.empty()) {
            Fail("\"[]\" holds no character");
        }
        const std::u16string set = u"[" + members + u"]";
        if (negated) {
            Emit(Concat({u"(?:(?!", set, u")", kAnyCharacter, u")"}), true);
        } else {
            Emit(set, true);
        }
    }

    std::optional<unsigned> ReadNumber() {
        const std::size_t begin = at_;
        unsigned value = 0;
        while (at_ < pattern_.size() && IsDigit(pattern_[at_]) && at_ - begin < 5) {
            value = value * 10 + (pattern_[at_] - u'0');
            ++at_;
        }
        if (at_ == begin) {
            return std::nullopt;
        }
        return value;
    }

    // "{n}", "{n,}" and "{n,m}".
    void TranslateCount() {
        RequireRepeatable("\"{ }\"");
        const std::size_t open = at_++;
        const std::optional<unsigned> least = ReadNumber();
        std::optional<unsigned> most = least;
        bool open_ended = false;
        if (at_ < pattern_.size() && pattern_[at_] == u',') {
            ++at_;
            most = ReadNumber();
            open_ended = !most.has_value();
        }
        if (!least || at_ >= pattern_.size() || pattern_[at_] != u'}') {
            Fail("the count at position " + std::to_string(open + 1) +
                 " must be written {n}, {n,} or {n,m}");
        }
        ++at_;
        if (!open_ended && *most < *least) {
            Fail("the count {" + std::to_string(*least) + "," + std::to_string(*most) +
                 "} runs backwards");
        }
        std::string count = "{" + std::to_string(*least);
        if (open_ended) {
            count += ",";
        } else if (*most != *least) {
            count += "," + std::to_string(*most);
        }
        count += "}";
        Emit(std::u16string(count.begin(), count.end()), false);
    }

    std::u16string_view pattern_;
    std::size_t at_ = 0;
    std::u16string out_;
    bool repeatable_ = false;
    bool lastWasHighSurrogate_ = false;
    int openGroups_ = 0;
    int groups_ = 0;
};

std::u16string TranslateLiteral(std::u16string_view pattern, bool wholeWord) {
    std::u16string out;
    if (wholeWord) {
        out += WordBoundary();
    }
    for (char16_t unit : pattern) {
        out += UnitLiteral(unit);
    }
    if (wholeWord) {
        out += WordBoundary();
    }
    return out;
}

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};

// Called when the whole expression has matched; a match ending after the range's end (passed
// as the callout data) fails, so the matcher backtracks to a shorter one or moves on.
int RejectMatchEndingAfter(pcre2_callout_block* block, void* rangeEnd) {
    return block->current_position > *static_cast<const std::size_t*>(rangeEnd) ? 1 : 0;
}

std::string PcreErrorText(int code) {
    std::array<PCRE2_UCHAR16, 256> buffer{};
    const int length = pcre2_get_error_message(code, buffer.data(), buffer.size());
    return text::ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data()),
                                            length > 0 ? static_cast<std::size_t>(length) : 0));
}

}  // namespace

struct TextFinder::Compiled {
    std::unique_ptr<pcre2_code, CodeDeleter> code;
};

TextFinder::TextFinder(std::u16string_view pattern, const FindOptions& options, bool toMachineCode)
    : forward_(options.forward) {
    CheckLength(pattern, "A Find text");
    if (pattern.empty()) {
        return;
    }
    std::u16string expression;
    // Repeats must be able to give characters back when the callout turns a match away, so
    // PCRE2 may not make them possessive.
    uint32_t flags = PCRE2_UCP | PCRE2_NO_AUTO_POSSESS;
    if (options.matchWildcards) {
        expression = WildcardTranslator(pattern).Translate();
    } else {
        expression = TranslateLiteral(pattern, options.matchWholeWord);
        if (!options.matchCase) {
            flags |= PCRE2_CASELESS;
        }
    }
    // The callout at the end keeps every match inside the searched range (see FirstFrom).
    expression = u"(?:" + expression + u")(?C1)";
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()),
                                     expression.size(), flags, &error, &errorOffset, nullptr);
    if (code == nullptr) {
        ThrowInvalidPattern(pattern, PcreErrorText(error));
    }
    // Machine code only when asked: its compile time (tens of microseconds) outweighs what it
    // saves on a Find text searched once or twice. Where it cannot be made the matcher
    // interprets the pattern as before.
    if (toMachineCode) {
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    }
    auto compiled = std::make_shared<Compiled>();
    compiled->code.reset(code);
    compiled_ = std::move(compiled);
}

std::optional<TextMatch> TextFinder::FirstFrom(std::u16string_view text, std::size_t from,
                                               std::size_t to) const {
    pcre2_code* code = compiled_->code.get();
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(code, nullptr));
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> context(
        pcre2_match_context_create(nullptr));
    pcre2_set_callout(context.get(), &RejectMatchEndingAfter, &to);
    // The subject reaches one unit past the range: word edges at its end see the character
    // behind it, and the callout turns away any match that would take that character in.
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    const std::size_t length = std::min(text.size(), to + 1);
    int rc = pcre2_match(code, subject, length, from, PCRE2_NOTEMPTY, data.get(), context.get());
    // Machine code backtracks on a stack of fixed size, which a "*" over a long span (a long
    // paragraph between its edges) outgrows; the interpreter keeps its backtracking on the heap
    // and completes such a search.
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
        rc = pcre2_match(code, subject, length, from, PCRE2_NOTEMPTY | PCRE2_NO_JIT, data.get(),
                         context.get());
    }
    if (rc == PCRE2_ERROR_NOMATCH) {
        return std::nullopt;
    }
    if (rc < 0) {
        throw FindPatternError("无法完成查找：" + PcreErrorText(rc) + "。");
    }
    const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data.get());
    TextMatch match{vector[0], vector[1]};
    uint32_t groups = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    for (uint32_t group = 1; group <= groups; ++group) {
        CapturedGroup captured;
        const std::size_t pair = 2 * std::size_t{group};
        if (static_cast<int>(group) < rc && vector[pair] != PCRE2_UNSET) {
            captured = {true, vector[pair], vector[pair + 1]};
        }
        match.groups.push_back(captured);
    }
    return match;
}

// Backward search looks at ever larger stretches before `to`, so finding the nearest match
// behind the insertion point does not cost a pass over the whole story.
std::optional<TextMatch> TextFinder::LastIn(std::u16string_view text, std::size_t from,
                                            std::size_t to) const {
    std::size_t searchedFrom = to;
    std::size_t stretch = 256;
    while (searchedFrom > from) {
        const std::size_t windowStart = searchedFrom - std::min(stretch, searchedFrom - from);
        std::optional<TextMatch> last;
        for (std::size_t at = windowStart; at < searchedFrom;) {
            std::optional<TextMatch> match = FirstFrom(text, at, to);
            if (!match || match->start >= searchedFrom) {
                break;
            }
            at = match->start + 1;
            last = std::move(match);
        }
        if (last) {
            return last;
        }
        searchedFrom = windowStart;
        stretch *= 2;
    }
    return std::nullopt;
}

std::optional<TextMatch> TextFinder::Find(std::u16string_view text, std::size_t from,
                                          std::size_t to) const {
    to = std::min(to, text.size());
    if (!compiled_ || from >= to) {
        return std::nullopt;
    }
    return forward_ ? FirstFrom(text, from, to) : LastIn(text, from, to);
}

std::vector<TextMatch> TextFinder::FindAll(std::u16string_view text, std::size_t from,
                                           std::size_t to) const {
    to = std::min(to, text.size());
    std::vector<TextMatch> matches;
    if (!compiled_) {
        return matches;
    }
    while (from < to) {
        std::optional<TextMatch> match = FirstFrom(text, from, to);
        if (!match) {
            break;
        }
        from = match->end;
        matches.push_back(std::move(*match));
    }
    return matches;
}

std::optional<TextMatch> FindInText(std::u16string_view text, std::u16string_view pattern,
                                    const FindOptions& options, std::size_t from, std::size_t to) {
    return TextFinder(pattern, options).Find(text, from, to);
}

std::u16string ExpandReplacement(std::u16string_view replacement, std::u16string_view text,
                                 const TextMatch& match, bool wildcards) {
    CheckLength(replacement, "A Replace text");
    std::u16string result;
    for (std::size_t at = 0; at < replacement.size();) {
        const char16_t unit = replacement[at];
        if (unit == u'^') {
            if (at + 1 < replacement.size() && replacement[at + 1] == u'&') {
                result += text.substr(match.start, match.end - match.start);
                at += 2;
                continue;
            }
            const std::optional<CaretCode> code = ReadCaretCode(replacement, at);
            if (!code) {
                throw FindPatternError(CaretCodeText(replacement, at) +
                                       " is not a valid special character for a Replace text.");
            }
            result += code->character;
            at += code->length;
            continue;
        }
        if (wildcards && unit == u'\\' && at + 1 < replacement.size()) {
            const char16_t next = replacement[at + 1];
            if (next >= u'1' && next <= u'9') {
                const std::size_t group = next - u'1';
                if (group < match.groups.size() && match.groups[group].matched) {
                    const CapturedGroup& captured = match.groups[group];
                    result += text.substr(captured.start, captured.end - captured.start);
                }
            } else {
                result += next;
            }
            at += 2;
            continue;
        }
        result += unit;
        ++at;
    }
    return result;
}

std::u16string EscapeWildcardText(std::u16string_view literal) {
    constexpr std::u16string_view kSpecial = u"\\()[]{}<>?*@!^";
    std::u16string escaped;
    escaped.reserve(literal.size() * 2);
    for (char16_t unit : literal) {
        if (kSpecial.find(unit) != std::u16string_view::npos) {
            escaped += u'\\';
        }
        escaped += unit;
    }
    return escaped;
}

}  // namespace zudu::word
