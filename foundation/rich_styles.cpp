#include "foundation/rich_styles.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <optional>
#include <string_view>
#include <utility>

#include "foundation/text_routines.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace zudu {
namespace {

constexpr int kHighlightSize = 9;
constexpr int kBaseStyleNo = 0;

std::string PcreMessage(int errorCode) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(errorCode, buffer, sizeof buffer / sizeof *buffer);
    std::u16string message;
    if (length > 0)
        message.assign(reinterpret_cast<const char16_t*>(buffer), length);
    return text::ToUtf8(message);
}

// A compiled regular expression over UTF-16 code units.
class RegExpr {
  public:
    explicit RegExpr(const std::u16string& expression) {
        if (expression.empty())
            throw ERegExpr("regular expression: no expression to search with");
        int errorCode = 0;
        PCRE2_SIZE errorOffset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()), expression.size(), 0,
                              &errorCode, &errorOffset, nullptr);
        if (code_ == nullptr) {
            throw ERegExpr("regular expression: " + PcreMessage(errorCode) + " at offset " +
                           std::to_string(errorOffset));
        }
        matchData_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    }
    ~RegExpr() {
        pcre2_match_data_free(matchData_);
        pcre2_code_free(code_);
    }
    RegExpr(const RegExpr&) = delete;
    RegExpr& operator=(const RegExpr&) = delete;

    // The first match at or after `start`, as [begin, end) positions.
    std::optional<std::pair<size_t, size_t>> Find(std::u16string_view subject, size_t start) {
        const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                                   subject.size(), start, 0, matchData_, nullptr);
        if (rc == PCRE2_ERROR_NOMATCH)
            return std::nullopt;
        if (rc < 0)
            throw ERegExpr("regular expression: " + PcreMessage(rc));
        const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(matchData_);
        return std::make_pair(static_cast<size_t>(offsets[0]), static_cast<size_t>(offsets[1]));
    }

  private:
    pcre2_code* code_ = nullptr;
    pcre2_match_data* matchData_ = nullptr;
};

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool IsPairAt(std::u16string_view text, size_t pos) {
    return pos + 1 < text.size() && IsHighSurrogate(text[pos]) && IsLowSurrogate(text[pos + 1]);
}

// What the search sees of a text: the text with only the letters a to z upper-cased. Its trip
// through the system code page is left out: on Linux that code page is UTF-8, which gives every
// character back, so positions in this form are positions in the text.
std::u16string SearchForm(std::u16string_view text) {
    return text::AsciiUpperCase(text);
}

}  // namespace

int GetHighlightStyleNo(int baseStyleNo, rich::TRVStyle& style, bool red, bool jump,
                        bool underline) {
    rich::TextStyle description;
    description.Assign(style.TextStyles[baseStyleNo]);
    description.Color = red ? rich::clRed : rich::clGradientActiveCaption;
    if (underline)
        description.Style |= rich::fsUnderline;
    if (jump)
        description.Jump = true;
    description.Size = kHighlightSize;

    const int found = style.TextStyles.FindSuchStyle(baseStyleNo, description);
    if (found >= 0)
        return found;
    rich::TextStyle& added = style.TextStyles.Add();
    added.Assign(description);
    added.Standard = false;
    return style.TextStyles.Count() - 1;
}

void AddHighlightedText(const std::u16string& searchText, const std::u16string& text,
                        rich::TRichViewEdit& pane, rich::TRVStyle& style) {
    RegExpr hits(EscapeRegExpr(SearchForm(searchText)));
    const std::u16string form = SearchForm(text);

    // Each style is derived when an item first needs it, so a set that lacks both gains them in
    // the order the items ask for them.
    auto plainStyle = [&] { return GetHighlightStyleNo(kBaseStyleNo, style, false, false, false); };
    auto redStyle = [&] { return GetHighlightStyleNo(kBaseStyleNo, style, true, false, false); };

    auto match = hits.Find(form, 0);
    if (!match) {
        pane.Add(text, plainStyle());
        return;
    }
    size_t rest = 0;
    for (; match; match = hits.Find(form, rest)) {
        auto [begin, end] = *match;
        // A hit that ends on the first half of a pair takes the pair whole.
        if (end > begin && IsPairAt(text, end - 1))
            ++end;
        if (begin > rest)
            pane.Add(text.substr(rest, begin - rest), plainStyle());
        pane.Add(text.substr(begin, end - begin), redStyle());
        rest = end;
    }
    if (rest < text.size())
        pane.Add(text.substr(rest), plainStyle());
}

}  // namespace zudu
