#include "foundation/text_routines.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "foundation/shared_state.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"

namespace zudu {
namespace {

struct LanguageEntry {
    std::u16string_view name;
    int lcid;
};

constexpr LanguageEntry kLcidOfName[] = {
    {u"中文", 2052}, {u"英文", 1033}, {u"中文繁体", 1028}, {u"德语", 1031},
    {u"法语", 1036}, {u"日语", 1041}, {u"韩语", 1042},     {u"俄语", 1049},
    {u"意语", 1040}, {u"西语", 3082}, {u"拉丁语", 1111},
};

constexpr LanguageEntry kNameOfLcid[] = {
    {u"中文繁体", 1028}, {u"德语", 1031},     {u"英文", 1033}, {u"法语", 1036},
    {u"意语", 1040},     {u"日语", 1041},     {u"韩语", 1042}, {u"俄语", 1049},
    {u"拉丁语", 1111},   {u"中文简体", 2052}, {u"西语", 3082},
};

std::u16string DecimalText(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

[[noreturn]] void ThrowNotAnInteger(const std::u16string& text) {
    throw EConvertError("'" + text::ToUtf8(text) + "' is not a valid integer value");
}

// An optional sign and at least one decimal digit, within the range of a 32-bit integer.
int StrToInt(const std::u16string& text) {
    const bool hasSign = !text.empty() && (text[0] == u'+' || text[0] == u'-');
    const std::u16string_view digits = std::u16string_view(text).substr(hasSign ? 1 : 0);
    if (digits.empty())
        ThrowNotAnInteger(text);
    constexpr long long kLimit = std::numeric_limits<std::int32_t>::max() + 1LL;
    long long magnitude = 0;
    for (char16_t digit : digits) {
        if (digit < u'0' || digit > u'9')
            ThrowNotAnInteger(text);
        magnitude = magnitude * 10 + (digit - u'0');
        if (magnitude > kLimit)
            ThrowNotAnInteger(text);
    }
    const long long value = text[0] == u'-' ? -magnitude : magnitude;
    if (value >= kLimit)
        ThrowNotAnInteger(text);
    return static_cast<int>(value);
}

bool IsAsciiLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool IsAsciiLetterOrDigit(unsigned char byte) {
    return IsAsciiLetter(byte) || (byte >= '0' && byte <= '9');
}

// The one procedure of the percent-encoder family; the members differ only in what they keep.
std::string PercentEncode(std::string_view bytes, std::string_view keptPunctuation) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(bytes.size() * 3);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsAsciiLetterOrDigit(byte) ||
            (byte < 0x80 && keptPunctuation.find(c) != keptPunctuation.npos)) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHexDigits[byte >> 4]);
            encoded.push_back(kHexDigits[byte & 0x0F]);
        }
    }
    return encoded;
}

constexpr std::string_view kSessionPunctuation = "!$'()*+,-._@";
constexpr std::string_view kSearchPunctuation = "!$'()*+,-._";
constexpr std::string_view kLoginPunctuation = "!$'()*,-._";

}  // namespace

std::vector<std::u16string> SplitString(const std::u16string& text,
                                        const std::u16string& separator) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    if (!separator.empty()) {
        for (size_t found = text.find(separator); found != std::u16string::npos;
             found = text.find(separator, start)) {
            if (found > start)
                parts.push_back(text.substr(start, found - start));
            start = found + separator.size();
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

bool HasHighBitChar(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool IsLatinLetters(const std::string& text) {
    const std::string trimmed = text::TrimAnsi(text);
    return std::all_of(trimmed.begin(), trimmed.end(),
                       [](char c) { return IsAsciiLetter(static_cast<unsigned char>(c)); });
}

std::u16string LanguageNameToLcid(const std::u16string& name) {
    for (const auto& entry : kLcidOfName) {
        if (entry.name == name)
            return DecimalText(entry.lcid);
    }
    return {};
}

std::u16string LcidToLanguageName(const std::u16string& lcid) {
    const int number = StrToInt(lcid);
    for (const auto& entry : kNameOfLcid) {
        if (entry.lcid == number)
            return std::u16string(entry.name);
    }
    return {};
}

std::u16string ReplaceText(const std::u16string& text, const std::u16string& search,
                           const std::u16string& replacement) {
    if (search.empty())
        return text;
    std::u16string result;
    size_t start = 0;
    for (size_t found = text.find(search); found != std::u16string::npos;
         found = text.find(search, start)) {
        result.append(text, start, found - start).append(replacement);
        start = found + search.size();
    }
    result.append(text, start);
    return result;
}

std::u16string EscapeRegExpr(const std::u16string& text) {
    // The backslash goes first, so that the backslashes of the later passes stay single.
    static constexpr char16_t kMetacharacters[] = u"\\$()*+.[]?/^{}|";
    std::u16string escaped = text;
    for (const char16_t* c = kMetacharacters; *c != u'\0'; ++c) {
        const std::u16string character(1, *c);
        escaped = ReplaceText(escaped, character, u"\\" + character);
    }
    return escaped;
}

std::u16string GetSearchSummary(const std::u16string& key) {
    std::u16string summary = u"摘要：";
    for (const auto& record : SearchSummaries) {
        if (record.Key == key)
            summary.append(record.Summary).append(u"\n\r");
    }
    return summary;
}

std::u16string StripPrefix(const std::u16string& address, const std::u16string& prefix) {
    std::u16string rest = address.substr(std::min(prefix.size(), address.size()));
    for (const std::u16string separator : {u"/", u"\\"}) {
        if (rest.find(separator) != std::u16string::npos)
            return SplitString(rest, separator).front();
    }
    return rest;
}

int PageCount(int itemCount, int itemsPerPage) {
    if (itemsPerPage == 0)
        throw std::domain_error("division by zero: no items per page");
    const long long pages = (static_cast<long long>(itemCount) - 1) / itemsPerPage + 1;
    return pages == 0 ? 1 : static_cast<int>(pages);
}

bool MapPageNumber(std::u16string& page) {
    const int number = StrToInt(page);
    if (std::find(FullTextPages.begin(), FullTextPages.end(), number) != FullTextPages.end())
        return false;
    const auto found = std::find(FileListPages.begin(), FileListPages.end(), number);
    if (found != FileListPages.end()) {
        page = DecimalText(found - FileListPages.begin() + 1);
        return true;
    }
    page = u"-1";
    return false;
}

std::string UrlEncodeUtf8Session(const std::u16string& text) {
    return PercentEncode(text::EncodeUtf8PerUnit(text), kSessionPunctuation);
}

std::string UrlEncodeUtf8Search(const std::u16string& text) {
    return PercentEncode(text::EncodeUtf8PerUnit(text), kSearchPunctuation);
}

std::string UrlEncodeUtf8Login(const std::u16string& text) {
    return PercentEncode(text::EncodeUtf8PerUnit(text), kLoginPunctuation);
}

std::string UrlEncodeAnsi(const std::string& text) {
    return PercentEncode(text, kLoginPunctuation);
}

}  // namespace zudu
