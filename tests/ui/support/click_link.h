#pragma once

// A user's click on a link of a text view: the pane or strip is scrolled to it, and the mouse goes
// down on its first character where the view draws it.

#include <QString>

class QTextBrowser;

namespace zudu::testing {

// Clicks the link whose text is `text`; fails the test if the view does not show that text.
void ClickLink(QTextBrowser& view, const QString& text);

}  // namespace zudu::testing
