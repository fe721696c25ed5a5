#pragma once

// The scrolling surface that shows the active document of an application in web layout: its
// blocks one under the other, wrapped to the width of the window, laid out when they come into
// sight (the rest keeps an estimated height until an idle pass measures it). The mouse and the
// keys select through the engine's Selection and edit through it while the document is not
// protected.

#include <QAbstractScrollArea>
#include <QTimer>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/word_view/block_document.h"
#include "platform/word_view/changed_ranges.h"
#include "platform/word_view/story_blocks.h"

namespace zudu::word {
class Application;
class Document;
class Story;
}  // namespace zudu::word

namespace zudu::word_view {

class StyleSheet;

class DocumentCanvas : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit DocumentCanvas(word::Application& application, QWidget* parent = nullptr);
    ~DocumentCanvas() override;

    // From the engine's notifications.
    void StoryChanged(const word::Story& story, std::size_t start, std::size_t oldEnd,
                      std::size_t newEnd);
    void SelectionMoved();
    // Another document, or new view settings: everything is laid out again.
    void Reset();
    // The application is going away: nothing may be read from it any more.
    void Detach();

    double zoom() const { return zoom_; }
    // The rectangle (viewport coordinates) of the character at the story position, laid out
    // and scrolled into view first when asked to; empty when the position shows nowhere.
    QRect CharacterRect(const word::Story& story, std::size_t position, bool scrollTo = false);
    // The scroll position in pixels at 100%.
    qreal ScrollTop() const { return scrollTop_; }
    // Brings pending changes into the layout now (painting does this by itself).
    void Refresh();
    std::size_t BlockCount() const { return blocks_.size(); }
    std::size_t LaidOutBlockCount() const;
    // Whether every block has its true height (the idle pass is through).
    bool AllMeasured() const;
    // The text document that shows the position now, if it is laid out.
    const QTextDocument* LayoutOf(const word::Story& story, std::size_t position) const;

  signals:
    // A short text for the status line: an edit refused, an engine error.
    void statusText(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  private:
    struct Block {
        BlockSpan span;
        qreal height = 0;
        bool measured = false;
        std::unique_ptr<BlockDocument> doc;
        // The list numbers its paragraphs show, one after the other.
        std::u16string numbers;
    };
    struct Hit {
        std::size_t block;
        word::Story* story;
        std::size_t position;
    };

    word::Document* ActiveDocument() const;
    void RebuildBlocks(bool keepLayouts);
    qreal EstimatedHeight(const BlockSpan& span) const;
    void EnsureLaidOut(std::size_t index);
    void UpdateTops();
    void UpdateScrollBar();
    int ScrollMaximum();
    qreal MaxScrollTop();
    // Whether the scroll bar stands at its end, where the end of the document stays in sight.
    bool AtEnd() const;
    void SetScrollTop(qreal top);
    qreal LayoutWidth() const;
    std::size_t BlockAt(qreal y) const;
    std::pair<std::size_t, std::size_t> VisibleBlocks();
    void LayOutVisible();
    void MeasureSome();
    void ReleaseFarDocuments(std::size_t first, std::size_t last);
    std::optional<Hit> HitTest(QPoint viewportPoint);
    std::optional<std::size_t> BlockOfPosition(const word::Story& story,
                                               std::size_t position) const;
    int DocPosition(const Block& block, std::size_t position) const;
    std::size_t StoryPosition(const Block& block, int docPosition) const;
    void Select(word::Story* story, std::size_t anchor, std::size_t active);
    void ScrollToSelection();
    void SelectWordAt(const Hit& hit);
    void MoveVertically(int lines, bool extend);
    void StepOverHiddenText(bool forward, int extend);
    void DrawCharacterBorders(QPainter& painter, const QTextDocument& document);
    // Runs an edit through the engine unless the document is protected.
    template <typename Edit>
    void EditThroughSelection(Edit edit);
    void CopySelection();
    void PasteClipboard();
    void DrawBlock(QPainter& painter, Block& block, qreal top);
    // The list numbers of the main story's paragraphs in the span, as a block shows them.
    std::u16string NumbersIn(const BlockSpan& span) const;

    word::Application* application_;
    word::Document* shownDocument_ = nullptr;
    std::unique_ptr<StyleSheet> styles_;
    std::map<std::size_t, word::ParagraphListNumber> listNumbers_;  // by paragraph start
    std::vector<Block> blocks_;
    std::vector<qreal> tops_;  // tops_[i] is the top of block i; tops_.back() the total height
    bool topsStale_ = true;
    ChangedRanges mainChanges_;
    std::unordered_set<const word::Story*> changedBoxes_;
    bool changed_ = false;
    bool rebuildAll_ = true;
    bool selectionMovedByProgram_ = false;
    bool selecting_ = false;
    int ownSelectionChanges_ = 0;
    qreal scrollTop_ = 0;
    qreal laidOutWidth_ = -1;
    double zoom_ = 1.0;
    std::size_t dragAnchor_ = 0;
    word::Story* dragStory_ = nullptr;
    qreal preferredX_ = -1;
    std::size_t measureCursor_ = 0;
    qreal measuredHeight_ = 0;
    qreal measuredCharacters_ = 0;
    QTimer measureTimer_;
};

}  // namespace zudu::word_view
