/*
 * Draws a word-processing document's main story and its text boxes in a scrolling widget, and
 * turns mouse, keyboard and input-method events into selection moves and edits on that document.
 * RebuildBlocks splits the main story into blocks, with each text box placed after the block that
 * holds its anchor; every block keeps an estimated height until it is laid out as its own
 * QTextDocument, and tops_ holds their running sums for finding a block by height. Refresh must
 * run before any drawing, hit testing or caret lookup: it picks up a change of document or width,
 * the edits recorded by StoryChanged, and selection moves made elsewhere. Painting lays out the
 * blocks in sight, a zero-delay timer measures the rest in short slices, and layouts far from
 * sight are dropped. Edits go through EditThroughSelection, and ownSelectionChanges_ lets
 * SelectionMoved tell the widget's own moves from the program's.
 */
#include "platform/word_view/document_canvas.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/list_conversion.h"
#include "platform/word/story.h"
#include "platform/word/story_edit.h"
#include "platform/word/word_error.h"
#include "platform/word_view/style_sheet.h"

namespace zudu::word_view {
namespace {

// Space in layout units above the first block, below the last and left of every block; zoom scales
// it along with the text.
constexpr qreal kMargin = 16;
// Blocks further than this from the ones in sight give their layout back.
constexpr std::size_t kKeptAround = 80;
// wheelEvent clamps zoom to these bounds.
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
// Word's own words for an edit of a protected document.
const QString kProtectedText = QStringLiteral("所选内容已被锁定，不允许进行此项修改。");

// Decides whether a double-click selects by word boundaries: letters, digits, underscore and one
// further code point count as word characters.
bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QChar(0x2019);
}

}  // namespace

// Keeping the vertical bar always on means its appearing never narrows the viewport, which would
// change LayoutWidth and make Refresh rebuild every block; the horizontal bar is off because
// blocks wrap to the viewport width.
DocumentCanvas::DocumentCanvas(word::Application& application, QWidget* parent)
    : QAbstractScrollArea(parent), application_(&application) {
    setObjectName(QStringLiteral("DocumentCanvas"));
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(true);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(palette);
    viewport()->setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A single-shot zero-interval timer runs MeasureSome once pending events are handled;
    // MeasureSome restarts it while unmeasured blocks remain.
    measureTimer_.setSingleShot(true);
    measureTimer_.setInterval(0);
    connect(&measureTimer_, &QTimer::timeout, this, &DocumentCanvas::MeasureSome);
}

DocumentCanvas::~DocumentCanvas() = default;

// Returns null after Detach, when no document is open, or when the active document is closed;
// Refresh compares the result with shownDocument_ to notice a switch.
word::Document* DocumentCanvas::ActiveDocument() const {
    if (!application_ || application_->openDocuments().empty()) {
        return nullptr;
    }
    word::Document& document = application_->ActiveDocument();
    return document.Closed() ? nullptr : &document;
}

// Drops every pointer into the application and its document; afterwards ActiveDocument returns
// null, so Refresh keeps nothing shown and painting draws no blocks.
void DocumentCanvas::Detach() {
    application_ = nullptr;
    shownDocument_ = nullptr;
    blocks_.clear();
    tops_.clear();
    styles_.reset();
    measureTimer_.stop();
    viewport()->update();
}

// Edits to the shown main story are kept as ranges, so only the blocks they overlap lose their
// layouts; a change to any other story is recorded as the whole story. The work waits for the next
// Refresh.
void DocumentCanvas::StoryChanged(const word::Story& story, std::size_t start, std::size_t oldEnd,
                                  std::size_t newEnd) {
    if (!shownDocument_ || &story != &shownDocument_->MainStory()) {
        changedBoxes_.insert(&story);
    } else {
        mainChanges_.Add(start, oldEnd, newEnd);
    }
    changed_ = true;
    viewport()->update();
}

// Only a move not made through this widget sets the flag, so the next Refresh scrolls the caret
// into view; the widget's own moves scroll where they happen.
void DocumentCanvas::SelectionMoved() {
    if (ownSelectionChanges_ == 0) {
        selectionMovedByProgram_ = true;
    }
    viewport()->update();
}

// Forces a full rebuild: a new style sheet and no reused layouts, though the block at the top of
// the window still keeps its place.
void DocumentCanvas::Reset() {
    rebuildAll_ = true;
    changed_ = true;
    viewport()->update();
}

// Width in layout units that each block wraps to, never below 64. A viewport 832 pixels wide gives
// 800 at zoom 1.0 and 384 at zoom 2.0.
qreal DocumentCanvas::LayoutWidth() const {
    return std::max<qreal>(64, viewport()->width() / zoom_ - 2 * kMargin);
}

qreal DocumentCanvas::EstimatedHeight(const BlockSpan& span) const {
    // What the blocks laid out so far took per character is the best guess for the others.
    if (measuredCharacters_ > 2000) {
        // For example, 6000 units measured over 3000 characters is 2 per character, so a
        // 50-character block is guessed at 100, and never below 8.
        return std::max<qreal>(
            measuredHeight_ / measuredCharacters_ * static_cast<qreal>(span.end - span.start), 8);
    }
    // Before enough is measured, the guess comes from the widget font: at width 800 and an average
    // character width of 8 there are 100 characters per line, so 250 characters make 3 lines, and
    // with a line spacing of 20 the estimate is 3 × 20 × 1.2 + 4 = 76. An empty span counts as one
    // line.
    QFontMetricsF metrics(font());
    qreal perLine = std::max<qreal>(1, LayoutWidth() / metrics.averageCharWidth());
    qreal lines =
        std::ceil(std::max<qreal>(1, static_cast<qreal>(span.end - span.start)) / perLine);
    return lines * metrics.lineSpacing() * 1.2 + 4;
}

// Brings blocks in line with the document; paint, hit testing, key presses, CharacterRect and
// MeasureSome all call it first.
void DocumentCanvas::Refresh() {
    word::Document* document = ActiveDocument();
    // A different document starts at the top with nothing reused.
    if (document != shownDocument_) {
        shownDocument_ = document;
        rebuildAll_ = true;
        scrollTop_ = 0;
    }
    // A new width rewraps every block, so no layout or height can be kept.
    if (LayoutWidth() != laidOutWidth_) {
        laidOutWidth_ = LayoutWidth();
        rebuildAll_ = true;
    }
    // Measurements taken at another width or zoom would skew EstimatedHeight, so a full rebuild
    // starts them again.
    if (rebuildAll_) {
        measuredHeight_ = 0;
        measuredCharacters_ = 0;
    }
    if (rebuildAll_ || changed_) {
        RebuildBlocks(!rebuildAll_);
        rebuildAll_ = false;
        changed_ = false;
    }
    // Scrolling comes last so that it finds the rebuilt blocks.
    if (selectionMovedByProgram_) {
        selectionMovedByProgram_ = false;
        ScrollToSelection();
    }
}

// Builds the block list again, reusing the layout and height of each old block whose node is still
// there, unless an edit touched it or its list numbers changed.
void DocumentCanvas::RebuildBlocks(bool keepLayouts) {
    // The block at the top of the window stays where it is, whatever changes above it.
    pugi::xml_node anchorNode;
    qreal anchorOffset = 0;
    // The anchor is the node of the block under scrollTop_ and how far into it the window starts;
    // after the rebuild scrollTop_ is set to the same offset into the block with that node, if one
    // exists.
    if (!blocks_.empty()) {
        UpdateTops();
        std::size_t top = BlockAt(scrollTop_);
        anchorNode = blocks_[top].span.node;
        anchorOffset = scrollTop_ - tops_[top];
    }
    // Layouts are moved out of old into the new blocks that reuse them.
    std::vector<Block> old = std::move(blocks_);
    blocks_.clear();
    // With no document everything is cleared, and the scroll bar is sized to the margins alone.
    if (!shownDocument_) {
        styles_.reset();
        tops_.clear();
        topsStale_ = true;
        mainChanges_.Clear();
        changedBoxes_.clear();
        UpdateScrollBar();
        return;
    }
    // An incremental rebuild reuses the existing style sheet.
    if (!keepLayouts || !styles_) {
        styles_ = std::make_unique<StyleSheet>(*shownDocument_);
    }
    // List numbers are worked out afresh on each rebuild and keyed by paragraph start, so
    // NumbersIn can read them by range.
    listNumbers_.clear();
    for (word::ParagraphListNumber& number : word::ListNumbers(*shownDocument_)) {
        listNumbers_.emplace(number.paragraphStart, std::move(number));
    }
    // A pugixml node's internal object identifies the same element across rebuilds for as long as
    // that element exists.
    std::unordered_map<const void*, std::size_t> oldByNode;
    if (keepLayouts) {
        for (std::size_t i = 0; i < old.size(); ++i) {
            oldByNode.emplace(old[i].span.node.internal_object(), i);
        }
    }
    word::Story& main = shownDocument_->MainStory();
    // Text boxes show after the block that holds their anchor.
    std::unordered_map<const void*, std::vector<BlockSpan>> boxesAfter;
    auto shapeStories = shownDocument_->ShapeStories();
    const auto& floating = main.floatingShapes();
    // Floating shapes and shape stories are paired by index, only as far as the shorter list goes,
    // and a pair without a story is skipped.
    for (std::size_t i = 0; i < floating.size() && i < shapeStories.size(); ++i) {
        word::Story* box = shapeStories[i].second;
        if (!box) {
            continue;
        }
        pugi::xml_node paragraph = floating[i].element;
        // Climbs from the shape to its enclosing paragraph, then to the node of the block that
        // holds that paragraph, which is the key the main loop looks up.
        while (paragraph && !main.names().Is(paragraph, "p")) {
            paragraph = paragraph.parent();
        }
        pugi::xml_node holder = BlockNodeOf(paragraph, main.names());
        // A text box block spans its whole story, from 0 to its length, and is identified by the
        // shape element.
        boxesAfter[holder.internal_object()].push_back(
            {BlockKind::TextBox, box->container(), box, 0, box->length(), floating[i].element});
    }
    // A block is dirty when its story or range was edited; a clean block found among the old ones
    // takes their height, measured flag and layout, any other starts from an estimate with no
    // layout.
    auto place = [&](const BlockSpan& span) {
        Block block{span, 0, false, nullptr, NumbersIn(span)};
        auto found = oldByNode.find(span.node.internal_object());
        bool dirty = span.kind == BlockKind::TextBox ? changedBoxes_.count(span.story) > 0
                                                     : mainChanges_.Touches(span.start, span.end);
        // A list paragraph put in or taken out above renumbers the ones below it, which no edit
        // touched.
        if (found != oldByNode.end() && old[found->second].numbers != block.numbers)
            dirty = true;
        // The comparison of numbers is on the strings NumbersIn builds, so a paragraph whose
        // number text changes is rebuilt even when its own text is untouched.
        if (found != oldByNode.end() && !dirty) {
            Block& previous = old[found->second];
            block.height = previous.height;
            block.measured = previous.measured;
            block.doc = std::move(previous.doc);
        } else {
            block.height = EstimatedHeight(span);
        }
        blocks_.push_back(std::move(block));
    };
    // Each main-story block is followed by the text boxes anchored in it, so a box is drawn just
    // below that block.
    for (const BlockSpan& span : BlocksOfStory(main)) {
        place(span);
        auto boxes = boxesAfter.find(span.node.internal_object());
        if (boxes != boxesAfter.end()) {
            for (const BlockSpan& box : boxes->second) {
                place(box);
            }
        }
    }
    // The recorded changes are used up here; later edits start a fresh record.
    mainChanges_.Clear();
    changedBoxes_.clear();
    // Heights changed, so tops_ must be marked stale or UpdateTops would keep the old sums.
    topsStale_ = true;
    UpdateTops();
    // If the anchor block is gone, scrollTop_ keeps its old value and UpdateScrollBar clamps it.
    if (anchorNode) {
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            if (blocks_[i].span.node == anchorNode) {
                scrollTop_ = tops_[i] + anchorOffset;
                break;
            }
        }
    }
    // Measuring starts again from the first block; blocks still measured are skipped quickly.
    measureCursor_ = 0;
    measureTimer_.start();
    UpdateScrollBar();
}

// Concatenates, for each numbered paragraph starting inside [start, end), its number text and
// suffix and a line break; for example, two paragraphs numbered "1." and "2." with a tab suffix
// give "1.\t\n2.\t\n". Text boxes get an empty string.
std::u16string DocumentCanvas::NumbersIn(const BlockSpan& span) const {
    std::u16string numbers;
    if (span.kind == BlockKind::TextBox)
        return numbers;
    for (auto at = listNumbers_.lower_bound(span.start);
         at != listNumbers_.end() && at->first < span.end; ++at) {
        const word::ParagraphListNumber& number = at->second;
        numbers += number.text;
        numbers += number.suffix;
        numbers += u'\n';
    }
    return numbers;
}

// tops_[i] is the top of block i in layout units and tops_[n] the total height with both margins.
// Heights 40 and 60 give tops 16 and 56, and an end of 116 + 16 = 132.
void DocumentCanvas::UpdateTops() {
    if (!topsStale_) {
        return;
    }
    tops_.resize(blocks_.size() + 1);
    qreal y = kMargin;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        tops_[i] = y;
        y += blocks_[i].height;
    }
    tops_[blocks_.size()] = y + kMargin;
    topsStale_ = false;
}

// Total height in pixels, rounded up, less the viewport height and never negative: 1000 layout
// units at zoom 1.5 in a 600-pixel window gives 900.
int DocumentCanvas::ScrollMaximum() {
    UpdateTops();
    qreal total = tops_.empty() ? 0 : tops_.back();
    return std::max(0, static_cast<int>(std::ceil(total * zoom_)) - viewport()->height());
}

// A document shorter than the window has a maximum of 0 and so never counts as at the end.
bool DocumentCanvas::AtEnd() const {
    return verticalScrollBar()->maximum() > 0 &&
           verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

// The scroll bar's maximum in layout units, so that the two never disagree by a rounding.
qreal DocumentCanvas::MaxScrollTop() {
    return ScrollMaximum() / zoom_;
}

// Signals are blocked so that setValue does not reach scrollContentsBy, which would replace
// scrollTop_ with the rounded pixel value. scrollTop_ is clamped to the bar's range here, so every
// caller that moves it goes through this.
void DocumentCanvas::UpdateScrollBar() {
    int page = viewport()->height();
    int maximum = ScrollMaximum();
    QScrollBar* bar = verticalScrollBar();
    QSignalBlocker blocker(bar);
    bar->setRange(0, maximum);
    bar->setPageStep(page);
    bar->setSingleStep(static_cast<int>(20 * zoom_));
    scrollTop_ = std::clamp<qreal>(scrollTop_, 0, maximum / zoom_);
    bar->setValue(static_cast<int>(std::lround(scrollTop_ * zoom_)));
}

void DocumentCanvas::SetScrollTop(qreal top) {
    scrollTop_ = top;
    UpdateScrollBar();
    viewport()->update();
}

// The user moved the bar: scrollTop_ follows the pixel value, and the whole viewport is repainted
// rather than shifted.
void DocumentCanvas::scrollContentsBy(int, int) {
    scrollTop_ = verticalScrollBar()->value() / zoom_;
    viewport()->update();
}

// Finds the last block whose top is at or above y, searching only block tops and not the end
// entry; with tops 16 and 56, y = 50 gives block 0, y = 56 gives 1, and any y past the end also
// gives 1. It needs tops_ to be current.
std::size_t DocumentCanvas::BlockAt(qreal y) const {
    if (blocks_.empty()) {
        return 0;
    }
    auto after = std::upper_bound(tops_.begin(),
                                  tops_.begin() + static_cast<std::ptrdiff_t>(blocks_.size()), y);
    return after == tops_.begin() ? 0 : static_cast<std::size_t>(after - tops_.begin()) - 1;
}

// Builds the block's layout at the current width if it has none. Paragraph blocks add their height
// and length to the running totals that EstimatedHeight uses; text boxes do not. A height that
// differs from the estimate marks tops_ stale.
void DocumentCanvas::EnsureLaidOut(std::size_t index) {
    Block& block = blocks_[index];
    if (block.doc) {
        return;
    }
    BuildContext context{*shownDocument_, *styles_,
                         shownDocument_->ActiveWindow().View().ShowHiddenText(), LayoutWidth(),
                         listNumbers_};
    block.doc = BuildBlockDocument(context, block.span);
    // Qt leaves the space after a document's last paragraph out of its height; Word keeps it
    // between one paragraph and the next.
    QTextDocument& document = block.doc->document;
    qreal height = document.size().height() + document.lastBlock().blockFormat().bottomMargin();
    if (block.span.kind == BlockKind::Paragraph) {
        measuredHeight_ += height;
        measuredCharacters_ += static_cast<qreal>(block.span.end - block.span.start);
    }
    if (height != block.height) {
        block.height = height;
        topsStale_ = true;
    }
    block.measured = true;
}

// Returns the first and last blocks, inclusive, that reach into the window, whose bottom is
// converted into layout units.
std::pair<std::size_t, std::size_t> DocumentCanvas::VisibleBlocks() {
    UpdateTops();
    qreal bottom = scrollTop_ + viewport()->height() / zoom_;
    return {BlockAt(scrollTop_), BlockAt(bottom)};
}

// Lays out what is in sight; heights found above the top keep the top block in place.
void DocumentCanvas::LayOutVisible() {
    // Laying out changes heights, which changes which blocks are in sight, so the rounds go on
    // until one lays out nothing new, at most eight times.
    if (blocks_.empty()) {
        return;
    }
    // At the end of the document the end stays in sight while the blocks there get their true
    // heights.
    const bool atEnd = AtEnd();
    for (int round = 0; round < 8; ++round) {
        if (atEnd) {
            UpdateTops();
            scrollTop_ = MaxScrollTop();
        }
        auto [first, last] = VisibleBlocks();
        // The offset into the top block is kept so the top of the window does not jump when blocks
        // above or inside it take their true heights.
        qreal offset = scrollTop_ - tops_[first];
        bool grew = false;
        for (std::size_t i = first; i <= last && i < blocks_.size(); ++i) {
            if (!blocks_[i].doc) {
                EnsureLaidOut(i);
                grew = true;
            }
        }
        UpdateTops();
        scrollTop_ = atEnd ? MaxScrollTop() : tops_[first] + offset;
        if (!grew) {
            break;
        }
    }
    UpdateScrollBar();
}

// Measures blocks out of sight a few milliseconds at a time, so that the scroll bar comes to
// tell the true length without holding up the first frame.
void DocumentCanvas::MeasureSome() {
    if (!shownDocument_ || blocks_.empty()) {
        return;
    }
    Refresh();
    auto [first, last] = VisibleBlocks();
    // The top block and the offset into it are kept so that heights found above do not move what
    // is in sight.
    qreal anchorOffset = scrollTop_ - tops_[first];
    pugi::xml_node anchor = blocks_[first].span.node;
    const bool atEnd = AtEnd();
    QElapsedTimer timer;
    timer.start();
    bool changed = false;
    // Each slice lasts about 6 milliseconds; blocks laid out only to be measured are dropped again
    // if they lie far from sight.
    while (measureCursor_ < blocks_.size() && timer.elapsed() < 6) {
        std::size_t index = measureCursor_++;
        if (blocks_[index].measured) {
            continue;
        }
        EnsureLaidOut(index);
        changed = true;
        if (index + kKeptAround < first || index > last + kKeptAround) {
            blocks_[index].doc.reset();
        }
    }
    if (changed) {
        UpdateTops();
        if (atEnd) {
            scrollTop_ = MaxScrollTop();
        } else if (blocks_[first].span.node == anchor) {
            scrollTop_ = tops_[first] + anchorOffset;
        }
        UpdateScrollBar();
        viewport()->update();
    }
    // The timer restarts only while blocks remain, so measuring stops once the cursor reaches the
    // end.
    if (measureCursor_ < blocks_.size()) {
        measureTimer_.start();
    }
}

// Keeps layouts within kKeptAround blocks of the visible range: with blocks 100 to 110 in sight,
// blocks 20 to 190 keep theirs.
void DocumentCanvas::ReleaseFarDocuments(std::size_t first, std::size_t last) {
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (blocks_[i].doc && (i + kKeptAround < first || i > last + kKeptAround)) {
            blocks_[i].doc.reset();
        }
    }
}

bool DocumentCanvas::AllMeasured() const {
    return std::all_of(blocks_.begin(), blocks_.end(), [](const Block& b) { return b.measured; });
}

std::size_t DocumentCanvas::LaidOutBlockCount() const {
    return static_cast<std::size_t>(std::count_if(blocks_.begin(), blocks_.end(),
                                                  [](const Block& b) { return b.doc != nullptr; }));
}

// Returns a layout only if the block already has one; it never builds one.
const QTextDocument* DocumentCanvas::LayoutOf(const word::Story& story,
                                              std::size_t position) const {
    auto index = BlockOfPosition(story, position);
    return index && blocks_[*index].doc ? &blocks_[*index].doc->document : nullptr;
}

// Story position to layout position: the offset from the span start plus the layout's origin,
// mapped by the block's own layout; StoryPosition is the reverse.
int DocumentCanvas::DocPosition(const Block& block, std::size_t position) const {
    return block.doc->DocPosition(position - block.span.start + block.doc->origin);
}

std::size_t DocumentCanvas::StoryPosition(const Block& block, int docPosition) const {
    return block.doc->StoryPosition(docPosition) - block.doc->origin + block.span.start;
}

// A selection is drawn as a Qt extra selection clipped to the block's span. Both blocks that meet
// at a position count as mine, so the caret test below keeps only the block starting there; for
// blocks [0,10) and [10,25) in a story of 25, a caret at 10 goes to the second block, and one at
// 25 also goes to the second because it ends the story.
void DocumentCanvas::DrawBlock(QPainter& painter, Block& block, qreal top) {
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    word::Selection& selection = shownDocument_->Selection();
    const word::Story* story = selection.story();
    const std::size_t start = static_cast<std::size_t>(selection.Start());
    const std::size_t end = static_cast<std::size_t>(selection.End());
    const bool mine =
        story == block.span.story && start <= block.span.end && end >= block.span.start;
    if (mine && start != end) {
        QTextCursor cursor(&block.doc->document);
        cursor.setPosition(DocPosition(block, std::max(start, block.span.start)));
        cursor.setPosition(DocPosition(block, std::min(end, block.span.end)),
                           QTextCursor::KeepAnchor);
        QAbstractTextDocumentLayout::Selection shown;
        shown.cursor = cursor;
        shown.format.setBackground(palette().color(QPalette::Active, QPalette::Highlight));
        shown.format.setForeground(palette().color(QPalette::Active, QPalette::HighlightedText));
        context.selections.append(shown);
    }
    painter.save();
    painter.translate(kMargin, top);
    block.doc->document.documentLayout()->draw(&painter, context);
    // Borders are drawn after the text and under the same translation, so they line up with it.
    DrawCharacterBorders(painter, block.doc->document);
    if (mine && start == end && hasFocus() &&
        start < block.span.end + (block.span.end == story->length() ? 1 : 0)) {
        int docPos = DocPosition(block, start);
        QTextBlock textBlock = block.doc->document.findBlock(docPos);
        if (textBlock.isValid() && textBlock.layout()) {
            QRectF rect = block.doc->document.documentLayout()->blockBoundingRect(textBlock);
            textBlock.layout()->drawCursor(&painter, rect.topLeft(), docPos - textBlock.position(),
                                           1);
        }
    }
    painter.restore();
}

// Qt's text formats have no border around characters: a box goes around each bordered run,
// line by line.
void DocumentCanvas::DrawCharacterBorders(QPainter& painter, const QTextDocument& document) {
    painter.save();
    painter.setPen(QPen(Qt::black, 0.75));
    painter.setBrush(Qt::NoBrush);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        if (!layout) {
            continue;
        }
        const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment stretch = fragment.fragment();
            if (!stretch.charFormat().property(kCharBorderProperty).toBool()) {
                continue;
            }
            const int from = stretch.position() - block.position();
            const int to = from + stretch.length();
            for (int i = 0; i < layout->lineCount(); ++i) {
                QTextLine line = layout->lineAt(i);
                const int start = std::max(from, line.textStart());
                const int end = std::min(to, line.textStart() + line.textLength());
                if (start >= end) {
                    continue;
                }
                const qreal left = line.cursorToX(start);
                const qreal right = line.cursorToX(end);
                painter.drawRect(
                    QRectF(origin.x() + left, origin.y() + line.y(), right - left, line.height()));
            }
        }
    }
    painter.restore();
}

// Refresh and LayOutVisible may move scrollTop_, so they run before anything is drawn; scaling
// before translating makes the translation in layout units.
void DocumentCanvas::paintEvent(QPaintEvent*) {
    Refresh();
    LayOutVisible();
    QPainter painter(viewport());
    if (!shownDocument_ || blocks_.empty()) {
        return;
    }
    painter.scale(zoom_, zoom_);
    painter.translate(0, -scrollTop_);
    auto [first, last] = VisibleBlocks();
    for (std::size_t i = first; i <= last && i < blocks_.size(); ++i) {
        EnsureLaidOut(i);
        DrawBlock(painter, blocks_[i], tops_[i]);
    }
    // Layouts are dropped only after drawing, so none in sight is lost.
    ReleaseFarDocuments(first, last);
}

// The new width is noticed by Refresh on the next paint.
void DocumentCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    viewport()->update();
}

// Converts a viewport point to a story position. With zoom 2 and scrollTop_ 100, a point at y = 60
// is layout y 130. The y inside the block is clamped, so a point in the margin or past the end
// still hits the nearest line, and the result is clamped to the block's span.
std::optional<DocumentCanvas::Hit> DocumentCanvas::HitTest(QPoint point) {
    Refresh();
    LayOutVisible();
    if (blocks_.empty()) {
        return std::nullopt;
    }
    qreal y = scrollTop_ + point.y() / zoom_;
    std::size_t index = BlockAt(y);
    EnsureLaidOut(index);
    UpdateTops();
    Block& block = blocks_[index];
    QPointF inDoc(point.x() / zoom_ - kMargin, y - tops_[index]);
    inDoc.setY(std::clamp<qreal>(inDoc.y(), 0, std::max<qreal>(0, block.height - 1)));
    int docPos = block.doc->document.documentLayout()->hitTest(inDoc, Qt::FuzzyHit);
    if (docPos < 0) {
        return std::nullopt;
    }
    std::size_t position = StoryPosition(block, docPos);
    return Hit{index, block.span.story, std::clamp(position, block.span.start, block.span.end)};
}

// Linear search; a position at a span's end belongs to the next block, except at the end of its
// story, where the last block takes it.
std::optional<std::size_t> DocumentCanvas::BlockOfPosition(const word::Story& story,
                                                           std::size_t position) const {
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const BlockSpan& span = blocks_[i].span;
        if (span.story == &story && position >= span.start &&
            (position < span.end || (position == span.end && span.end == story.length()))) {
            return i;
        }
    }
    return std::nullopt;
}

// Returns the caret rectangle in viewport pixels, as wide as the distance to the next character
// and at least 1, or an empty rectangle when the position has no block or line.
QRect DocumentCanvas::CharacterRect(const word::Story& story, std::size_t position, bool scrollTo) {
    Refresh();
    auto index = BlockOfPosition(story, position);
    if (!index) {
        return {};
    }
    EnsureLaidOut(*index);
    UpdateTops();
    Block& block = blocks_[*index];
    int docPos = DocPosition(block, position);
    QTextBlock textBlock = block.doc->document.findBlock(docPos);
    if (!textBlock.isValid() || !textBlock.layout()) {
        return {};
    }
    QRectF blockRect = block.doc->document.documentLayout()->blockBoundingRect(textBlock);
    int inBlock = docPos - textBlock.position();
    QTextLine line = textBlock.layout()->lineForTextPosition(inBlock);
    if (!line.isValid()) {
        return {};
    }
    qreal x = line.cursorToX(inBlock);
    qreal next = line.cursorToX(std::min(inBlock + 1, textBlock.length() - 1));
    QRectF rect(kMargin + blockRect.left() + x, tops_[*index] + blockRect.top() + line.y(),
                std::max<qreal>(1, next - x), line.height());
    // An out-of-sight caret is scrolled to a third of the way down the window, so with 600 units
    // visible, a caret at 2000 puts scrollTop_ at 1800; the rectangle is then worked out once more
    // without scrolling.
    if (scrollTo) {
        qreal visible = viewport()->height() / zoom_;
        if (rect.top() < scrollTop_ || rect.bottom() > scrollTop_ + visible) {
            SetScrollTop(std::max<qreal>(0, rect.top() - visible / 3));
            LayOutVisible();
            return CharacterRect(story, position, false);
        }
    }
    return QRectF((rect.left()) * zoom_, (rect.top() - scrollTop_) * zoom_, rect.width() * zoom_,
                  rect.height() * zoom_)
        .toAlignedRect();
}

void DocumentCanvas::ScrollToSelection() {
    if (!shownDocument_) {
        return;
    }
    word::Selection& selection = shownDocument_->Selection();
    if (selection.story()) {
        CharacterRect(*selection.story(), selection.ActivePosition(), true);
    }
}

// The counter tells SelectionMoved that this move needs no scrolling.
void DocumentCanvas::Select(word::Story* story, std::size_t anchor, std::size_t active) {
    ++ownSelectionChanges_;
    shownDocument_->Selection().SetAnchorAndActive(story, anchor, active);
    --ownSelectionChanges_;
    viewport()->update();
}

// Shift-click extends from the current anchor only within the same story; a new column is chosen
// for Up and Down.
void DocumentCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    auto hit = HitTest(event->position().toPoint());
    if (!hit) {
        return;
    }
    preferredX_ = -1;
    word::Selection& selection = shownDocument_->Selection();
    if ((event->modifiers() & Qt::ShiftModifier) && selection.story() == hit->story) {
        dragAnchor_ = selection.AnchorPosition();
    } else {
        dragAnchor_ = hit->position;
    }
    dragStory_ = hit->story;
    selecting_ = true;
    Select(hit->story, dragAnchor_, hit->position);
}

// A drag past the top or bottom scrolls by the distance past the edge, and only positions in the
// story where the drag began extend the selection.
void DocumentCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    QPoint point = event->position().toPoint();
    // Dragging past the edges scrolls.
    if (point.y() < 0 || point.y() > viewport()->height()) {
        SetScrollTop(scrollTop_ +
                     (point.y() < 0 ? point.y() : point.y() - viewport()->height()) / zoom_);
    }
    auto hit = HitTest(point);
    if (hit && hit->story == dragStory_) {
        Select(dragStory_, dragAnchor_, hit->position);
    }
}

// Where the system has a primary selection, the selected text is placed there on release.
void DocumentCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
        if (QApplication::clipboard()->supportsSelection() && shownDocument_) {
            QApplication::clipboard()->setText(
                QString::fromStdU16String(shownDocument_->Selection().Text()),
                QClipboard::Selection);
        }
    }
}

void DocumentCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (auto hit = HitTest(event->position().toPoint())) {
        SelectWordAt(*hit);
    }
}

// As Word does: the word under the pointer and the spaces after it.
void DocumentCanvas::SelectWordAt(const Hit& hit) {
    // For example, in "hello world" a double-click at index 2 gives start 0 and end 5, and the
    // space after it takes the end to 6.
    const std::u16string_view text = hit.story->text();
    std::size_t start = hit.position;
    std::size_t end = hit.position;
    if (end < text.size() && IsWordCharacter(QChar(text[end]))) {
        QString paragraph = QString::fromStdU16String(hit.story->Text(
            hit.story->ParagraphStart(hit.position), hit.story->ParagraphEnd(hit.position)));
        const std::size_t base = hit.story->ParagraphStart(hit.position);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, paragraph);
        finder.setPosition(static_cast<qsizetype>(hit.position - base));
        // If the click is not at the start of a word, the finder steps back to the previous
        // boundary.
        if (!finder.isAtBoundary() ||
            !(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)) {
            finder.toPreviousBoundary();
        }
        start = base + static_cast<std::size_t>(std::max<qsizetype>(0, finder.position()));
        finder.setPosition(static_cast<qsizetype>(hit.position - base));
        qsizetype next = finder.toNextBoundary();
        // Without a next boundary the word runs to the paragraph's last character.
        end = next < 0 ? hit.story->ParagraphEnd(hit.position) - 1
                       : base + static_cast<std::size_t>(next);
    } else if (end < text.size() && text[end] != u'\r' && text[end] != u'\a') {
        ++end;
    }
    while (end < text.size() && (text[end] == u' ' || text[end] == 0x3000)) {
        ++end;
    }
    dragAnchor_ = start;
    dragStory_ = hit.story;
    Select(hit.story, start, end);
}

// Only the sign of lines is used. preferredX_ keeps the column across repeated Up and Down
// presses, and the target lies just above or below the caret's line; if that falls outside the
// window, the view scrolls by one line and the target moves back inside.
void DocumentCanvas::MoveVertically(int lines, bool extend) {
    word::Selection& selection = shownDocument_->Selection();
    if (!selection.story()) {
        return;
    }
    QRect caret = CharacterRect(*selection.story(), selection.ActivePosition(), true);
    if (caret.isEmpty()) {
        return;
    }
    if (preferredX_ < 0) {
        preferredX_ = caret.left();
    }
    QPoint target(static_cast<int>(preferredX_), lines < 0 ? caret.top() - 2 : caret.bottom() + 3);
    if (target.y() < 0 || target.y() >= viewport()->height()) {
        SetScrollTop(scrollTop_ + (lines < 0 ? -caret.height() : caret.height()) / zoom_);
        target.setY(std::clamp(target.y() + (lines < 0 ? caret.height() : -caret.height()), 0,
                               viewport()->height() - 1));
    }
    auto hit = HitTest(target);
    if (!hit || hit->story != selection.story()) {
        return;
    }
    std::size_t anchor = extend ? selection.AnchorPosition() : hit->position;
    Select(hit->story, anchor, hit->position);
}

// Text that is not shown takes no key press, as in Word: the caret goes on over it.
void DocumentCanvas::StepOverHiddenText(bool forward, int extend) {
    if (shownDocument_->ActiveWindow().View().ShowHiddenText()) {
        return;
    }
    word::Selection& selection = shownDocument_->Selection();
    const word::Story& story = *selection.story();
    auto hiddenAt = [&](std::size_t position) {
        if (position >= story.length()) {
            return false;
        }
        auto formats = word::FormatsInRange(story, position, position + 1);
        return !formats.empty() && formats.front().hidden;
    };
    for (int guard = 0; guard < 100000; ++guard) {
        std::size_t active = selection.ActivePosition();
        bool hidden = forward ? active > 0 && hiddenAt(active - 1) : hiddenAt(active);
        if (!hidden) {
            return;
        }
        long moved = forward ? selection.MoveRight(word::wdCharacter, 1, extend)
                             : selection.MoveLeft(word::wdCharacter, 1, extend);
        if (moved == 0) {
            return;
        }
    }
}

template <typename Edit>
void DocumentCanvas::EditThroughSelection(Edit edit) {
    // An edit of a protected document is refused with a status message, and the selection is left
    // as it was.
    if (shownDocument_->ProtectionType() != word::wdNoProtection) {
        emit statusText(kProtectedText);
        return;
    }
    // The counter is restored whether the edit succeeds or throws; an error shows in the status
    // bar.
    try {
        ++ownSelectionChanges_;
        edit(shownDocument_->Selection());
        --ownSelectionChanges_;
        emit statusText(QString());
    } catch (const std::exception& error) {
        --ownSelectionChanges_;
        emit statusText(QString::fromUtf8(error.what()));
    }
    // Refresh applies the changes the edit reported before the caret is scrolled into view.
    Refresh();
    ScrollToSelection();
    viewport()->update();
}

void DocumentCanvas::CopySelection() {
    word::Selection& selection = shownDocument_->Selection();
    if (selection.Collapsed()) {
        return;
    }
    // The engine copies first, so its clipboard can supply the picture; the system clipboard takes
    // ownership of the new QMimeData.
    selection.Copy();
    word::Clipboard& clipboard = application_->clipboard();
    auto* data = new QMimeData;
    if (auto picture = clipboard.Picture()) {
        data->setImageData(QImage::fromData(QByteArray::fromStdString(picture->bytes)));
    }
    data->setText(QString::fromStdU16String(selection.Text()));
    QApplication::clipboard()->setMimeData(data);
}

// The system clipboard goes to the engine's first, so that text copied in any program pastes.
void DocumentCanvas::PasteClipboard() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    word::Clipboard& clipboard = application_->clipboard();
    // An image takes precedence over text and is saved as PNG bytes; with neither, the engine
    // pastes what its own clipboard already holds.
    if (data && data->hasImage()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        qvariant_cast<QImage>(data->imageData()).save(&buffer, "PNG");
        clipboard.SetPicture({"image/png", bytes.toStdString(), std::nullopt});
    } else if (data && data->hasText()) {
        clipboard.SetText(data->text().toStdU16String());
    }
    EditThroughSelection([](word::Selection& selection) { selection.PasteAndFormat(0); });
}

// Standard shortcuts are matched before plain keys so that they are never typed as text. Every
// move is wrapped so that it counts as the widget's own, shows any error in the status bar and
// scrolls the caret into view.
void DocumentCanvas::keyPressEvent(QKeyEvent* event) {
    Refresh();
    if (!shownDocument_) {
        return;
    }
    word::Selection& selection = shownDocument_->Selection();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int extend = shift ? word::wdExtend : word::wdMove;
    auto move = [&](auto step) {
        ++ownSelectionChanges_;
        try {
            step();
        } catch (const std::exception& error) {
            emit statusText(QString::fromUtf8(error.what()));
        }
        --ownSelectionChanges_;
        ScrollToSelection();
        viewport()->update();
    };
    if (event->matches(QKeySequence::SelectAll)) {
        move([&] {
            selection.SetRange(&shownDocument_->MainStory(), 0,
                               shownDocument_->MainStory().length());
        });
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteClipboard();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        CopySelection();
        EditThroughSelection([](word::Selection& s) { s.Delete(); });
        return;
    }
    // Any key but Up and Down forgets the column kept for vertical moves.
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
        preferredX_ = -1;
    }
    switch (event->key()) {
        case Qt::Key_Left:
            move([&] {
                selection.MoveLeft(control ? word::wdWord : word::wdCharacter, 1, extend);
                StepOverHiddenText(false, extend);
            });
            return;
        case Qt::Key_Right:
            move([&] {
                selection.MoveRight(control ? word::wdWord : word::wdCharacter, 1, extend);
                StepOverHiddenText(true, extend);
            });
            return;
        case Qt::Key_Home:
            move([&] { selection.HomeKey(control ? word::wdStory : word::wdLine, extend); });
            return;
        case Qt::Key_End:
            move([&] { selection.EndKey(control ? word::wdStory : word::wdLine, extend); });
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
            MoveVertically(event->key() == Qt::Key_Up ? -1 : 1, shift);
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Page keys scroll nine tenths of the window and leave the caret where it is.
            SetScrollTop(scrollTop_ + (event->key() == Qt::Key_PageUp ? -1 : 1) *
                                          viewport()->height() * 0.9 / zoom_);
            return;
        case Qt::Key_Backspace:
            EditThroughSelection([](word::Selection& s) { s.TypeBackspace(); });
            return;
        case Qt::Key_Delete:
            EditThroughSelection([](word::Selection& s) { s.Delete(); });
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EditThroughSelection([](word::Selection& s) { s.TypeParagraph(); });
            return;
        default:
            break;
    }
    QString text = event->text();
    // Printable text and tabs are typed; anything with Control goes on to the base class.
    if (!text.isEmpty() && !control && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'))) {
        EditThroughSelection([&](word::Selection& s) { s.TypeText(text.toStdU16String()); });
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Only committed text is typed, through the same edit path as key presses; preedit text is not
// shown.
void DocumentCanvas::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && shownDocument_) {
        QString text = event->commitString();
        EditThroughSelection([&](word::Selection& s) { s.TypeText(text.toStdU16String()); });
    }
    event->accept();
}

// The input method puts its candidate window beside the caret.
QVariant DocumentCanvas::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) {
        return true;
    }
    if (query == Qt::ImCursorRectangle && shownDocument_ && shownDocument_->Selection().story()) {
        word::Selection& selection = shownDocument_->Selection();
        // CharacterRect may refresh and lay out blocks, hence the const_cast; the caret rectangle
        // is mapped from viewport to widget coordinates and made 1 pixel wide.
        QRect caret = const_cast<DocumentCanvas*>(this)->CharacterRect(*selection.story(),
                                                                       selection.ActivePosition());
        return QRect(viewport()->mapTo(this, caret.topLeft()), QSize(1, caret.height()));
    }
    return QAbstractScrollArea::inputMethodQuery(query);
}

void DocumentCanvas::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // Each 120-unit notch multiplies zoom by 1.1, so two notches from 1.0 give 1.21.
        double steps = event->angleDelta().y() / 120.0;
        double zoom = std::clamp(zoom_ * std::pow(1.1, steps), kMinZoom, kMaxZoom);
        if (zoom != zoom_) {
            // The rebuild keeps scrollTop_ in layout units, so the same content stays at the top
            // of the window at the new zoom; UpdateScrollBar then clamps it.
            qreal top = scrollTop_;
            zoom_ = zoom;
            rebuildAll_ = true;
            Refresh();
            scrollTop_ = top;
            UpdateScrollBar();
            viewport()->update();
        }
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

}  // namespace zudu::word_view
