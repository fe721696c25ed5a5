#pragma once

// Bounding how deeply the elements of an HTML page nest, before the page is parsed. The HTML
// parser looks through the stack of open elements for many of the tags it meets, so a page that
// nests a few hundred thousand elements takes minutes to parse; browsers stop nesting at a few
// hundred levels too.

#include <cstddef>
#include <string>
#include <string_view>

namespace zudu::net {

// Deeper than any page a person reads; browsers stop at the same depth.
inline constexpr std::size_t kMaxHtmlNesting = 512;

// The page with every start tag that would open an element deeper than `maxDepth` left out,
// together with its end tag; the text inside such elements stays. Elements that the parser closes
// by themselves (void elements, and those whose end tag may be left out, such as p, li or td) do
// not count as levels. Comments, declarations and the contents of script, style and the other
// raw-text elements are copied as they are.
std::string WithBoundedNesting(std::string_view html, std::size_t maxDepth = kMaxHtmlNesting);

}  // namespace zudu::net
