#pragma once

// What a window onto the engine's documents needs to hear: which paragraphs changed, where the
// selection went, what the view settings and the application's visibility became. The engine
// calls every listener synchronously, on the thread that made the change; a listener must not
// change the documents from inside a call.

#include <cstddef>

namespace zudu::word {

class Application;
class Document;
class Story;

class ChangeListener {
  public:
    virtual ~ChangeListener() = default;
    // The characters [start, oldEnd) of the story were replaced or reformatted; the same stretch
    // now ends at newEnd. Positions behind it moved by newEnd - oldEnd.
    virtual void StoryChanged(Document& document, const Story& story, std::size_t start,
                              std::size_t oldEnd, std::size_t newEnd) = 0;
    virtual void SelectionChanged(Document& document) {}
    // ShowHiddenText or the view type of the document's window.
    virtual void ViewChanged(Document& document) {}
    // A document was opened, activated or closed.
    virtual void DocumentsChanged(Application& application) {}
    virtual void VisibleChanged(Application& application, bool visible) {}
    // The application is being destroyed: the listener must forget it.
    virtual void ApplicationEnding(Application& application) {}
};

}  // namespace zudu::word
