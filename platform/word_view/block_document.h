#pragma once

// One block of a story laid out by Qt's text engine: the text document that shows it and the
// map between that document's positions and the story's. Hidden text that is not shown and
// automatic list numbers take no story positions: a story position inside hidden text shows at
// the place where the hidden text would be.

#include <QTextDocument>
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "platform/word/list_conversion.h"
#include "platform/word_view/story_blocks.h"

namespace zudu::word {
class Document;
}

namespace zudu::word_view {

class StyleSheet;

struct BuildContext {
    word::Document& document;
    const StyleSheet& styles;
    bool showHiddenText;
    qreal width;  // the width the block is laid out in, in pixels at 100%
    // The list numbers of the main story by the start of their paragraph.
    const std::map<std::size_t, word::ParagraphListNumber>& listNumbers;
};

class BlockDocument {
  public:
    QTextDocument document;

    // Characters shown for story text: [docStart, docStart + length) shows
    // [storyStart, storyStart + length). Stretches follow each other in both orders.
    struct Stretch {
        int docStart;
        std::size_t storyStart;
        int length;
    };
    std::vector<Stretch> stretches;
    // Where the block began in its story when it was built; edits before it since then move
    // the block, not its stretches.
    std::size_t origin = 0;

    int DocPosition(std::size_t storyPosition) const;
    std::size_t StoryPosition(int docPosition) const;
};

std::unique_ptr<BlockDocument> BuildBlockDocument(const BuildContext& context,
                                                  const BlockSpan& block);

}  // namespace zudu::word_view
