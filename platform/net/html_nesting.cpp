#include "platform/net/html_nesting.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/net/ascii_case.h"

namespace zudu::net {
namespace {

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNameEnd(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/' || c == '>';
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [name](std::string_view candidate) {
        return EqualsNoCase(name, candidate);
    });
}

// Elements that never hold others, and those the parser closes when a sibling or the parent's
// end comes: neither makes the page deeper.
bool OpensNoLevel(std::string_view name) {
    return IsOneOf(name,
                   {"area",   "base",  "br",    "col",      "embed",    "hr",    "img",  "input",
                    "keygen", "link",  "meta",  "param",    "source",   "track", "wbr",  "p",
                    "li",     "dt",    "dd",    "option",   "optgroup", "tr",    "td",   "th",
                    "thead",  "tbody", "tfoot", "colgroup", "caption",  "html",  "head", "body"});
}

// The parts of a ruby annotation: inside a <ruby> the parser closes one when the next comes, but
// outside it each new one goes into the last, so there they nest like any other element.
bool IsRubyPart(std::string_view name) {
    return IsOneOf(name, {"rb", "rt", "rp", "rtc"});
}

// Elements whose content is text up to their end tag, never markup.
bool HoldsRawText(std::string_view name) {
    return IsOneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                          "noframes", "noscript"});
}

// The end of the tag that starts at `at` (just past its ">"), quoted attribute values skipped.
std::size_t TagEnd(std::string_view html, std::size_t at) {
    char quote = 0;
    for (std::size_t i = at + 1; i < html.size(); ++i) {
        const char c = html[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return html.size();
}

// Just past the end of the first occurrence of `text` from `at` (without regard to case), or
// the end of the page.
std::size_t PastNoCase(std::string_view html, std::size_t at, std::string_view text) {
    for (std::size_t i = at; i + text.size() <= html.size(); ++i)
        if (StartsWithNoCase(html.substr(i), text))
            return i + text.size();
    return html.size();
}

}  // namespace

std::string WithBoundedNesting(std::string_view html, std::size_t maxDepth) {
    std::string bounded;
    bounded.reserve(html.size());
    std::vector<std::string_view> open;  // the elements kept open, outermost first
    std::size_t foreign = 0;             // of them svg and math, where "/>" closes an element
    std::size_t rubies = 0;              // of them ruby
    std::size_t leftOut = 0;             // elements open whose start tag was left out
    const auto closeDownTo = [&](std::string_view name) {
        for (std::size_t i = open.size(); i-- > 0;) {
            if (!EqualsNoCase(open[i], name))
                continue;
            for (std::size_t j = i; j < open.size(); ++j) {
                foreign -= IsOneOf(open[j], {"svg", "math"}) ? 1 : 0;
                rubies -= EqualsNoCase(open[j], "ruby") ? 1 : 0;
            }
            open.resize(i);
            return;
        }
    };
    const auto opensNoLevel = [&](std::string_view name) {
        return OpensNoLevel(name) || (rubies > 0 && IsRubyPart(name));
    };
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t tag = html.find('<', at);
        if (tag == std::string_view::npos) {
            bounded.append(html.substr(at));
            break;
        }
        bounded.append(html.substr(at, tag - at));
        if (html.substr(tag, 4) == "<!--") {
            at = PastNoCase(html, tag + 4, "-->");
            bounded.append(html.substr(tag, at - tag));
            continue;
        }
        const bool closing = tag + 1 < html.size() && html[tag + 1] == '/';
        const std::size_t nameStart = tag + (closing ? 2 : 1);
        if (nameStart >= html.size() || !IsNameStart(html[nameStart])) {
            // A declaration, a processing instruction, or a "<" that is text.
            const bool declaration =
                !closing && tag + 1 < html.size() && (html[tag + 1] == '!' || html[tag + 1] == '?');
            at = declaration ? TagEnd(html, tag) : tag + 1;
            bounded.append(html.substr(tag, at - tag));
            continue;
        }
        std::size_t nameEnd = nameStart;
        while (nameEnd < html.size() && !IsNameEnd(html[nameEnd]))
            ++nameEnd;
        const std::string_view name = html.substr(nameStart, nameEnd - nameStart);
        at = TagEnd(html, tag);
        const std::string_view whole = html.substr(tag, at - tag);
        if (closing) {
            if (opensNoLevel(name)) {
                bounded.append(whole);
            } else if (leftOut > 0) {
                --leftOut;
            } else {
                closeDownTo(name);
                bounded.append(whole);
            }
            continue;
        }
        if (HoldsRawText(name)) {
            // Kept whole with its text up to its end tag: it leaves no level open.
            const std::size_t endTag = PastNoCase(html, at, "</" + std::string(name));
            at = endTag < html.size() ? TagEnd(html, endTag - 1) : endTag;
            bounded.append(html.substr(tag, at - tag));
            continue;
        }
        const bool selfClosing = foreign > 0 && whole.size() >= 2 && whole[whole.size() - 2] == '/';
        if (opensNoLevel(name) || selfClosing) {
            bounded.append(whole);
        } else if (open.size() >= maxDepth) {
            ++leftOut;
        } else {
            open.push_back(name);
            foreign += IsOneOf(name, {"svg", "math"}) ? 1 : 0;
            rubies += EqualsNoCase(name, "ruby") ? 1 : 0;
            bounded.append(whole);
        }
    }
    return bounded;
}

}  // namespace zudu::net
