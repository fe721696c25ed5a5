#pragma once

// Text styles of the result panes and the document list, derived from a base style while the
// program runs, and the highlighting of search hits in a text added to a pane.

#include <stdexcept>
#include <string>

#include "platform/rich/rich_view_edit.h"
#include "platform/rich/rv_style.h"

namespace zudu {

// An error of the regular-expression search (also: no search text to search with).
class ERegExpr : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The number of a text style that is the base style at 9 points, red or in the system colour
// 27, underlined when asked (the base's other flags stay) and a link when asked (otherwise the
// base's Jump stays). An equal style of the set is reused, the base first; otherwise one is
// appended (Standard false). The same arguments always give the same number.
int GetHighlightStyleNo(int baseStyleNo, rich::TRVStyle& style, bool red, bool jump,
                        bool underline);

// Adds `text` to the pane's last paragraph with every occurrence of `searchText` in the red
// style and the text around them in the plain style (both derived from style 0). The search is
// literal and ignores the case of the ASCII letters only. Every piece is added with all its
// characters: the system code page that hits and the text before them pass through is UTF-8 on
// Linux. Throws ERegExpr for an empty search text.
void AddHighlightedText(const std::u16string& searchText, const std::u16string& text,
                        rich::TRichViewEdit& pane, rich::TRVStyle& style);

}  // namespace zudu
