#pragma once

// Reading one element of an HTML page by its id, as a browser's document would answer
// getElementById(id).outerText: the text the element shows, without its markup.

#include <optional>
#include <string>
#include <string_view>

namespace zudu::net {

// The text content of the first element whose id attribute equals `id` (exact, case-sensitive),
// or nothing when the page has no such element. `html` is UTF-8; the result is UTF-8. Script and
// style contents are not text a reader sees and are left out; <br> gives a line break. Elements
// nested past the depth at which browsers stop nesting are not elements of the page, their text
// is that of the element around them (html_nesting.h).
std::optional<std::string> HtmlElementTextById(std::string_view html, std::string_view id);

}  // namespace zudu::net
