#pragma once

// The inline CSS a web page gives a run or a paragraph, from its direct formatting.

#include <pugixml.hpp>
#include <string>

#include "platform/word/xml_names.h"

namespace zudu::word {

// The declarations for a run's w:rPr (may be empty), or "" when it has no formatting to show.
// Hidden text gets display:none: it stays in the page but is not shown.
std::string RunStyle(pugi::xml_node rPr, const WordNames& names);

// The declarations for a paragraph's w:pPr (its alignment), or "".
std::string ParagraphStyle(pugi::xml_node pPr, const WordNames& names);

// A font name made safe to quote in CSS: quotes, backslashes and the characters that end a
// declaration or an element are left out.
std::string CssFontName(std::u16string_view name);

}  // namespace zudu::word
