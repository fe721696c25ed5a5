#pragma once

// The blocks a story is shown as, one under the other: a paragraph, a table (the outermost one,
// with everything in its cells), or the text of a text box shown after the paragraph that
// anchors it. Each block covers a stretch of positions of its story; a text box block covers the
// whole of its own story.

#include <cstddef>
#include <pugixml.hpp>
#include <vector>

namespace zudu::word {
class Story;
class WordNames;
}  // namespace zudu::word

namespace zudu::word_view {

enum class BlockKind { Paragraph, Table, TextBox };

struct BlockSpan {
    BlockKind kind;
    pugi::xml_node node;  // the w:p, the outermost w:tbl, or the w:txbxContent
    word::Story* story;
    std::size_t start;
    std::size_t end;
    pugi::xml_node anchor = {};  // a text box's drawing, which gives its size and place
};

// The paragraph and table blocks of the story, in order.
std::vector<BlockSpan> BlocksOfStory(word::Story& story);

// The outermost table holding node, or node's paragraph itself when it stands in no table.
pugi::xml_node BlockNodeOf(pugi::xml_node paragraphOrRow, const word::WordNames& names);

}  // namespace zudu::word_view
