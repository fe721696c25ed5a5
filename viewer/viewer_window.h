#pragma once

// The viewer's one top-level window: the document's pages, or, when the file cannot be shown, a
// message saying so. Either way it carries the caption by which the program that started the
// viewer finds it, so that program's wait for the window ends.

#include <QMainWindow>
#include <string>

namespace zudu::viewer {

class ViewerWindow : public QMainWindow {
  public:
    explicit ViewerWindow(const std::string& documentPath);
};

}  // namespace zudu::viewer
