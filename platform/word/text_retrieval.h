#pragma once

// Whether the text read from a range holds its hidden text. As in Word, a range's text leaves
// hidden characters out unless the window shows hidden text, until the range's
// TextRetrievalMode says otherwise; the selection's text always follows the window. Positions do
// not change with it: a range that holds hidden text reads shorter than it is.

#include <cstddef>
#include <optional>
#include <string>

namespace zudu::word {

class DocumentContext;
class Story;

class TextRetrievalMode {
  public:
    explicit TextRetrievalMode(DocumentContext* document) : document_(document) {}
    // The window's ShowHiddenText until set.
    bool IncludeHiddenText() const;
    void SetIncludeHiddenText(bool include) { includeHiddenText_ = include; }

  private:
    DocumentContext* document_;
    std::optional<bool> includeHiddenText_;
};

// The text of [start, end) of the story, with or without the characters formatted as hidden (a
// paragraph mark counts as hidden when its own run properties say so; table cell and row ends
// never do).
std::u16string StoryText(const Story& story, std::size_t start, std::size_t end,
                         bool includeHidden);

}  // namespace zudu::word
