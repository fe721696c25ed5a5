#include "viewer/viewer_window.h"

#include <poppler/qt6/poppler-qt6.h>

#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>

#include "viewer/pdf_pages_view.h"
#include "viewer/window_caption.h"

namespace zudu::viewer {
namespace {

// Qt reads "[*]" in a window title as the place of its "modified" mark and drops it; doubled it
// stands for itself, so a file name holding it keeps it in the caption.
QString AsQtWindowTitle(const std::string& captionUtf8) {
    QString title = QString::fromUtf8(captionUtf8);
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return title;
}

QWidget* MessageInsteadOfPages(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMargin(24);
    return label;
}

// Why the document cannot be shown, or empty when it can.
QString ProblemWith(const QString& path, const Poppler::Document* document) {
    if (path.isEmpty())
        return QStringLiteral("No PDF file was given to open.");
    if (!QFileInfo::exists(path))
        return QStringLiteral("The file \"%1\" does not exist.").arg(path);
    if (!document)
        return QStringLiteral(
                   "The file \"%1\" cannot be opened: it is not a PDF file, or it "
                   "is damaged.")
            .arg(path);
    if (document->isLocked())
        return QStringLiteral("The file \"%1\" is protected by a password.").arg(path);
    if (document->numPages() == 0)
        return QStringLiteral("The file \"%1\" has no pages.").arg(path);
    return {};
}

}  // namespace

ViewerWindow::ViewerWindow(const std::string& documentPath) {
    setWindowTitle(AsQtWindowTitle(DocumentWindowCaption(documentPath)));
    resize(900, 1000);

    const QString path = QString::fromUtf8(documentPath);
    std::unique_ptr<Poppler::Document> document;
    if (QFileInfo::exists(path))
        document = Poppler::Document::load(path);
    const QString problem = ProblemWith(path, document.get());
    if (!problem.isEmpty()) {
        setCentralWidget(MessageInsteadOfPages(problem));
        return;
    }
    auto* scrollArea = new QScrollArea;
    // Always there, so that fitting the pages to the width never makes the bar come and go.
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(new PdfPagesView(std::move(document)));
    setCentralWidget(scrollArea);
}

}  // namespace zudu::viewer
