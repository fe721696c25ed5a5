/*
 * Lays the pages out in a column scaled so the widest page fills the width, paints them from a
 * small cache of rendered images, and turns a left-button drag over one page into a word
 * selection. LayOut sets the scale and each page's pixel area, and empties the cache because every
 * image depends on that scale. Press, move and release share the rubber band, the drag start and
 * the page the drag began on; release converts the drag to page points, marks the touched words
 * and puts their text on the PRIMARY selection.
 */
#include "viewer/pdf_pages_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRubberBand>
#include <algorithm>
#include <cstdlib>

#include "viewer/selected_text.h"

namespace zudu::viewer {
namespace {

constexpr int kMargin = 12;  // around and between the pages, in pixels
constexpr double kMinPixelsPerPoint = 0.2;
constexpr double kMaxPixelsPerPoint = 4.0;
const QColor kBackground(0x80, 0x80, 0x80);
const QColor kSelectionMark(0x33, 0x66, 0xcc, 0x60);

// Pages far from the visible ones are rendered again when they come back into view, so that a
// long document does not keep every page image in memory.
constexpr int kRenderedPagesKept = 8;

PageRect ToPageRect(const QRectF& rect) {
    return {rect.left(), rect.top(), rect.right(), rect.bottom()};
}

}  // namespace

PdfPagesView::PdfPagesView(std::unique_ptr<Poppler::Document> document, QWidget* parent)
    : QWidget(parent), document_(std::move(document)) {
    document_->setRenderHint(Poppler::Document::Antialiasing);
    document_->setRenderHint(Poppler::Document::TextAntialiasing);
    // A page Poppler does not return is left out, so indexes into pages_ count only the pages
    // kept.
    for (int i = 0; i < document_->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page = document_->page(i);
        if (!page)
            continue;
        QSizeF size = page->pageSizeF();
        pages_.push_back({std::move(page), size, {}});
    }
    rubberBand_ = new QRubberBand(QRubberBand::Rectangle, this);
    setCursor(Qt::IBeamCursor);
    LayOut();
}

PdfPagesView::~PdfPagesView() = default;

void PdfPagesView::LayOut() {
    // Starting at 1 keeps the division finite with no pages. Example: a view 636 pixels wide and a
    // widest page of 612 points give (636 - 24) / 612 = 1.0 pixel per point.
    double widestPage = 1;
    for (const PageSlot& slot : pages_)
        widestPage = std::max(widestPage, slot.pointSize.width());
    pixelsPerPoint_ =
        std::clamp((width() - 2 * kMargin) / widestPage, kMinPixelsPerPoint, kMaxPixelsPerPoint);
    int y = kMargin;
    for (PageSlot& slot : pages_) {
        const int w = static_cast<int>(slot.pointSize.width() * pixelsPerPoint_);
        const int h = static_cast<int>(slot.pointSize.height() * pixelsPerPoint_);
        // A page narrower than the view is centred; a wider one stays at the left margin.
        slot.area = QRect(std::max(kMargin, (width() - w) / 2), y, w, h);
        y += h + kMargin;
    }
    rendered_.clear();
    // y ends one margin below the last page, giving the scroll area the full height to scroll
    // over.
    setMinimumHeight(y);
    update();
}

void PdfPagesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

const QImage& PdfPagesView::RenderedPage(int index) {
    auto found = rendered_.find(index);
    if (found != rendered_.end())
        return found->second;
    // Example: with pages 0 to 7 kept and page 10 asked for, page 0 (distance 10) is dropped; on a
    // tie the lower index goes, being first in the map.
    while (static_cast<int>(rendered_.size()) >= kRenderedPagesKept) {
        // Drop the page farthest from the one asked for.
        auto farthest = std::max_element(
            rendered_.begin(), rendered_.end(), [index](const auto& a, const auto& b) {
                return std::abs(a.first - index) < std::abs(b.first - index);
            });
        rendered_.erase(farthest);
    }
    // At 1.0 pixel per point and a device pixel ratio of 2 the page renders at 144 dpi; with its
    // ratio set, the image draws at its logical size.
    const double dotsPerInch = 72.0 * pixelsPerPoint_ * devicePixelRatioF();
    QImage image = pages_[index].page->renderToImage(dotsPerInch, dotsPerInch);
    image.setDevicePixelRatio(devicePixelRatioF());
    return rendered_.emplace(index, std::move(image)).first->second;
}

void PdfPagesView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), kBackground);
    for (int i = 0; i < PageCount(); ++i) {
        const QRect& area = pages_[i].area;
        if (!area.intersects(event->rect()))
            continue;
        painter.fillRect(area, Qt::white);
        painter.drawImage(area.topLeft(), RenderedPage(i));
        if (i == selectionPage_) {
            for (const QRectF& box : selectionBoxes_) {
                // Boxes are kept in page points and scaled here, so they stay on their words after
                // a resize.
                painter.fillRect(QRectF(area.topLeft() + box.topLeft() * pixelsPerPoint_,
                                        box.size() * pixelsPerPoint_),
                                 kSelectionMark);
            }
        }
    }
}

int PdfPagesView::PageAt(const QPoint& point) const {
    for (int i = 0; i < PageCount(); ++i) {
        if (pages_[i].area.contains(point))
            return i;
    }
    // -1 in the margins, so a drag started there selects nothing.
    return -1;
}

void PdfPagesView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragStart_ = event->position().toPoint();
    dragPage_ = PageAt(dragStart_);
    rubberBand_->setGeometry(QRect(dragStart_, QSize()));
    rubberBand_->show();
}

void PdfPagesView::mouseMoveEvent(QMouseEvent* event) {
    if (!rubberBand_->isVisible())
        return QWidget::mouseMoveEvent(event);
    rubberBand_->setGeometry(QRect(dragStart_, event->position().toPoint()).normalized());
}

void PdfPagesView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    rubberBand_->hide();
    const QRect dragged = QRect(dragStart_, event->position().toPoint()).normalized();
    const int page = dragPage_;
    dragPage_ = -1;
    if (page >= 0)
        SelectInPage(page, dragged);
}

void PdfPagesView::SelectInPage(int index, const QRect& dragged) {
    const PageSlot& slot = pages_[index];
    // Example: page area at (12, 12), drag from (112, 62) to (212, 112), 2 pixels per point: in
    // page pixels (100, 50) to (200, 100), in points (50, 25) sized 50 by 25.
    const QRectF inPage = QRectF(dragged.intersected(slot.area).translated(-slot.area.topLeft()));
    const QRectF selection(inPage.topLeft() / pixelsPerPoint_, inPage.size() / pixelsPerPoint_);

    std::vector<PageWord> words;
    std::vector<std::unique_ptr<Poppler::TextBox>> boxes = slot.page->textList();
    for (const auto& box : boxes) {
        std::u16string text(reinterpret_cast<const char16_t*>(box->text().utf16()),
                            box->text().size());
        words.push_back({std::move(text), ToPageRect(box->boundingBox()), box->hasSpaceAfter()});
    }

    selectionPage_ = index;
    selectionBoxes_.clear();
    // The indexes refer to words, built one for one from boxes, so they index boxes too.
    for (std::size_t i : WordsInSelection(words, ToPageRect(selection)))
        selectionBoxes_.push_back(boxes[i]->boundingBox());
    update();

    const std::u16string text = SelectedText(words, ToPageRect(selection));
    // A drag touching no words clears the mark but leaves the PRIMARY selection as it was.
    if (!text.empty()) {
        QGuiApplication::clipboard()->setText(
            QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())),
            QClipboard::Selection);
    }
}

}  // namespace zudu::viewer
