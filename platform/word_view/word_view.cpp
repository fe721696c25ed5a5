#include "platform/word_view/word_view.h"

#include <QApplication>
#include <QVBoxLayout>

#include "platform/word/application.h"
#include "platform/word_view/document_canvas.h"

namespace zudu::word_view {

WordView::WordView(word::Application& application, QWidget* parent)
    : QWidget(parent), application_(&application) {
    setObjectName(QStringLiteral("WordView"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    canvas_ = new DocumentCanvas(application, this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusBar"));
    status_->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(canvas_, 1);
    layout->addWidget(status_);
    connect(canvas_, &DocumentCanvas::statusText, status_, &QLabel::setText);
    resize(800, 600);
    application.AddListener(this);
    if (application.Visible()) {
        VisibleChanged(application, true);
    }
}

WordView::~WordView() {
    if (application_) {
        application_->RemoveListener(this);
    }
}

QString WordView::Caption() const {
    if (!application_ || application_->openDocuments().empty()) {
        return QString();
    }
    return QString::fromStdU16String(application_->ActiveWindow().Caption() + kCaptionSuffix);
}

QString WordView::StatusText() const {
    return status_->text();
}

void WordView::StoryChanged(word::Document&, const word::Story& story, std::size_t start,
                            std::size_t oldEnd, std::size_t newEnd) {
    canvas_->StoryChanged(story, start, oldEnd, newEnd);
}

void WordView::SelectionChanged(word::Document&) {
    canvas_->SelectionMoved();
}

void WordView::ViewChanged(word::Document&) {
    canvas_->Reset();
}

void WordView::DocumentsChanged(word::Application&) {
    // The caption the main window found the window by stays, as Word's does when a document is
    // opened into a running Word.
    if (windowTitle().isEmpty()) {
        setWindowTitle(Caption());
    }
    canvas_->Reset();
}

void WordView::VisibleChanged(word::Application&, bool visible) {
    if (visible) {
        if (windowTitle().isEmpty() || !isVisible()) {
            setWindowTitle(Caption());
        }
        show();
        canvas_->Reset();
    } else {
        close();
    }
}

void WordView::ApplicationEnding(word::Application&) {
    application_ = nullptr;
    canvas_->Detach();
    close();
    deleteLater();
}

WordView* CreateWordView(word::Application& application) {
    return new WordView(application);
}

void InstallWordViews() {
    word::SetApplicationStartHook(
        [](word::Application& application) { CreateWordView(application); });
}

WordView* FindWordView(const QString& caption) {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* view = qobject_cast<WordView*>(widget);
        // The view of an engine that has ended goes away at the next turn of the event loop;
        // until then it still carries the caption, which a document opened again shares.
        if (view && view->application() != nullptr && view->windowTitle() == caption) {
            return view;
        }
    }
    return nullptr;
}

}  // namespace zudu::word_view
