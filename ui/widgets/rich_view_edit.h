#pragma once

// A read-only view of a rich-text pane (the program's TRichViewEdit): the window fills the pane
// through its item calls, Format() draws it, and a click on a link reports the link's jump number
// and tag to the pane's OnJump.

#include <QTextBrowser>
#include <cstdint>

#include "platform/rich/rich_view_edit.h"

namespace zudu::ui {

class RichViewEdit : public QTextBrowser, public rich::TRichViewEdit {
    Q_OBJECT
  public:
    RichViewEdit(rich::TRVStyle& style, QWidget* parent = nullptr);

    // Draws the pane's items as they are now; Format() calls it.
    void Redraw();

  private:
    void OnAnchorClicked(const QUrl& url);

    // The pane's revision that the view shows; none before the first drawing.
    std::uint64_t drawnRevision_ = ~std::uint64_t{0};
};

}  // namespace zudu::ui
