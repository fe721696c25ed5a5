#pragma once

// The window of the document engine: the active document of an application, shown in web
// layout, selectable and editable through the engine's Selection. Showing the application
// (Visible True) makes it a top-level window captioned as Word's ("<document> - Microsoft Word"),
// so that the main window can find it by that caption and take it in as a child; hiding or
// quitting the application closes it, and it goes away with the application.

#include <QLabel>
#include <QString>
#include <QWidget>

#include "platform/word/change_listener.h"

namespace zudu::word {
class Application;
}

namespace zudu::word_view {

class DocumentCanvas;

// What Word puts after the document's name in its window's caption.
inline constexpr char16_t kCaptionSuffix[] = u" - Microsoft Word";

class WordView : public QWidget, private word::ChangeListener {
    Q_OBJECT

  public:
    explicit WordView(word::Application& application, QWidget* parent = nullptr);
    ~WordView() override;

    // ActiveWindow.Caption + " - Microsoft Word"; empty without a document.
    QString Caption() const;
    DocumentCanvas* canvas() const { return canvas_; }
    // The text of the status line (an edit refused while the document is protected, say).
    QString StatusText() const;
    word::Application* application() const { return application_; }

  private:
    void StoryChanged(word::Document& document, const word::Story& story, std::size_t start,
                      std::size_t oldEnd, std::size_t newEnd) override;
    void SelectionChanged(word::Document& document) override;
    void ViewChanged(word::Document& document) override;
    void DocumentsChanged(word::Application& application) override;
    void VisibleChanged(word::Application& application, bool visible) override;
    void ApplicationEnding(word::Application& application) override;

    word::Application* application_;
    DocumentCanvas* canvas_;
    QLabel* status_;
};

// A view for the application; it belongs to Qt and deletes itself when the application ends.
WordView* CreateWordView(word::Application& application);
// From now on every application the engine makes gets its view.
void InstallWordViews();
// The view of a running engine whose caption is exactly caption, in this program; nullptr when
// there is none.
WordView* FindWordView(const QString& caption);

}  // namespace zudu::word_view
