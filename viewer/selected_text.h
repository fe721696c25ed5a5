#pragma once

// The text of a rubber-band selection over a page, from the page's words in reading order.

#include <string>
#include <vector>

namespace zudu::viewer {

struct PageRect {
    double left = 0, top = 0, right = 0, bottom = 0;  // page points, y downwards

    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Intersects(const PageRect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

struct PageWord {
    std::u16string text;
    PageRect box;
    bool spaceAfter = false;  // the page puts a blank between this word and the next
};

// The indexes of the words whose boxes the selection touches, in reading order. A selection with
// no area (a click without a drag) touches none.
std::vector<std::size_t> WordsInSelection(const std::vector<PageWord>& words,
                                          const PageRect& selection);

// The selected words joined as they stand on the page: a line break where the next selected word
// begins a new line, a blank where the page has one or where unselected words lie between, and
// nothing between the parts of a word that the page split.
std::u16string SelectedText(const std::vector<PageWord>& words, const PageRect& selection);

}  // namespace zudu::viewer
