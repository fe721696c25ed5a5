#include "viewer/selected_text.h"

namespace zudu::viewer {
namespace {

// Two words stand on one line when the middle of the later one lies within the height of the
// earlier one; superscripts and slightly uneven baselines still count as the same line.
bool OnSameLine(const PageRect& earlier, const PageRect& later) {
    const double middle = (later.top + later.bottom) / 2;
    return middle >= earlier.top && middle <= earlier.bottom;
}

}  // namespace

std::vector<std::size_t> WordsInSelection(const std::vector<PageWord>& words,
                                          const PageRect& selection) {
    std::vector<std::size_t> selected;
    if (selection.IsEmpty())
        return selected;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].box.Intersects(selection))
            selected.push_back(i);
    }
    return selected;
}

std::u16string SelectedText(const std::vector<PageWord>& words, const PageRect& selection) {
    const std::vector<std::size_t> selected = WordsInSelection(words, selection);
    std::u16string text;
    for (std::size_t n = 0; n < selected.size(); ++n) {
        const PageWord& word = words[selected[n]];
        if (n > 0) {
            const PageWord& previous = words[selected[n - 1]];
            if (!OnSameLine(previous.box, word.box))
                text += u'\n';
            else if (previous.spaceAfter || selected[n] != selected[n - 1] + 1)
                text += u' ';
        }
        text += word.text;
    }
    return text;
}

}  // namespace zudu::viewer
