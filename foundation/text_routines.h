#pragma once

// Plain text routines that several parts of the program share: splitting, the character tests of
// the Word annotations, the language tables of the document list, regular-expression escaping,
// the page arithmetic of the document list and the percent-encoders of the HTTP requests.
// UTF-16 text is std::u16string; 8-bit text (code page 936) is std::string.

#include <stdexcept>
#include <string>
#include <vector>

namespace zudu {

// Raised when a text that should hold a decimal integer does not.
class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The parts of `text` between the separators. Empty parts are dropped, except the last one,
// which is always there (so an empty text gives one empty item). An empty separator gives the
// whole text as the one item.
std::vector<std::u16string> SplitString(const std::u16string& text,
                                        const std::u16string& separator);

// True when any byte is 0x80 or more.
bool HasHighBitChar(const std::string& text);

// True when the text, trimmed of blanks and control characters, holds only the ASCII letters
// A to Z and a to z; an empty or all-blank text gives true as well.
bool IsLatinLetters(const std::string& text);

// The LCID of a language name of the document list, as decimal text; empty for unknown names.
std::u16string LanguageNameToLcid(const std::u16string& name);

// The language name of an LCID given as decimal text; empty for unknown numbers. Throws
// EConvertError when the text is not a decimal integer. The two tables are not inverse: 2052
// is reached from "中文" but gives back "中文简体".
std::u16string LcidToLanguageName(const std::u16string& lcid);

// Every occurrence of `search` replaced, left to right; inserted replacements are not searched
// again. An empty search text replaces nothing.
std::u16string ReplaceText(const std::u16string& text, const std::u16string& search,
                           const std::u16string& replacement);

// A backslash before every regular-expression metacharacter, so the text matches literally.
std::u16string EscapeRegExpr(const std::u16string& text);

// "摘要：" followed by the summary of every entry of SearchSummaries with exactly this key, each
// followed by LF CR.
std::u16string GetSearchSummary(const std::u16string& key);

// The first non-empty path segment ("/" first, else "\") of the address after as many leading
// characters as the prefix has; whether the address starts with the prefix is not checked.
std::u16string StripPrefix(const std::u16string& address, const std::u16string& prefix);

// The number of pages for `itemCount` items, never less than 1. Throws std::domain_error for 0
// items per page.
int PageCount(int itemCount, int itemsPerPage);

// Maps a page number of the document list: a page of the full-text search keeps its number
// (false); a page of the plain document search becomes its number within that search (true);
// any other page becomes "-1" (false). Throws EConvertError when `page` is not a decimal integer.
bool MapPageNumber(std::u16string& page);

// Percent-encoders for HTTP requests. Letters, digits and each member's kept punctuation stay;
// every other byte becomes "%" and two uppercase hexadecimal digits (a blank gives %20).
// The UTF-16 members encode the text as UTF-8 one UTF-16 unit at a time first.
std::string UrlEncodeUtf8Session(const std::u16string& text);  // keeps ! $ ' ( ) * + , - . _ @
std::string UrlEncodeUtf8Search(const std::u16string& text);   // keeps ! $ ' ( ) * + , - . _
std::string UrlEncodeUtf8Login(const std::u16string& text);    // keeps ! $ ' ( ) * , - . _
std::string UrlEncodeAnsi(const std::string& text);            // keeps ! $ ' ( ) * , - . _

}  // namespace zudu
