#include "platform/word_view/story_blocks.h"

#include "platform/word/story.h"

namespace zudu::word_view {

pugi::xml_node BlockNodeOf(pugi::xml_node node, const word::WordNames& names) {
    pugi::xml_node block = node;
    for (pugi::xml_node up = node.parent(); up && up.type() == pugi::node_element;
         up = up.parent()) {
        if (names.Is(up, "tbl")) {
            block = up;
        } else if (names.Is(up, "txbxContent")) {
            break;
        }
    }
    return block;
}

std::vector<BlockSpan> BlocksOfStory(word::Story& story) {
    std::vector<BlockSpan> blocks;
    const auto& segments = story.segments();
    const word::WordNames& names = story.names();
    pugi::xml_node lastParagraph;
    pugi::xml_node lastBlock;
    for (const word::Segment& segment : segments) {
        pugi::xml_node owner = segment.paragraph ? segment.paragraph : segment.node;
        pugi::xml_node block = lastBlock;
        if (owner != lastParagraph) {
            // Most paragraphs stand right in the story: no table to look for above them.
            block = owner.parent() == story.container() ? owner : BlockNodeOf(owner, names);
            lastParagraph = owner;
        }
        if (!blocks.empty() && block == blocks.back().node) {
            blocks.back().end = segment.end();
        } else {
            blocks.push_back({names.Is(block, "tbl") ? BlockKind::Table : BlockKind::Paragraph,
                              block, &story, segment.start, segment.end()});
        }
        lastBlock = block;
    }
    return blocks;
}

}  // namespace zudu::word_view
