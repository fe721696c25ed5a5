#pragma once

// The pages of a PDF document one below the other, scaled to the width of the view. The user
// selects text by dragging a rectangle over a page; the words it touches are marked and their
// text becomes the X11 PRIMARY selection, where Linux programs (and the word-capture library)
// read highlighted text.

#include <poppler/qt6/poppler-qt6.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

class QRubberBand;

namespace zudu::viewer {

class PdfPagesView : public QWidget {
  public:
    explicit PdfPagesView(std::unique_ptr<Poppler::Document> document, QWidget* parent = nullptr);
    ~PdfPagesView() override;

    int PageCount() const { return static_cast<int>(pages_.size()); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    struct PageSlot {
        std::unique_ptr<Poppler::Page> page;
        QSizeF pointSize;
        QRect area;  // where the page lies in this widget
    };

    void LayOut();
    int PageAt(const QPoint& point) const;
    const QImage& RenderedPage(int index);
    void SelectInPage(int index, const QRect& area);

    std::unique_ptr<Poppler::Document> document_;
    std::vector<PageSlot> pages_;
    double pixelsPerPoint_ = 1.0;
    std::map<int, QImage> rendered_;

    QRubberBand* rubberBand_ = nullptr;
    QPoint dragStart_;
    int dragPage_ = -1;
    int selectionPage_ = -1;
    std::vector<QRectF> selectionBoxes_;  // page points
};

}  // namespace zudu::viewer
