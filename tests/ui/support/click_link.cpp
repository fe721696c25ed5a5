/*
 * Finds the link text in the view's document and puts a cursor inside it, scrolls that cursor into
 * view, then clicks the centre of its rectangle in the viewport. The test fails if the text is
 * absent or the point falls outside the viewport.
 */
#include "tests/ui/support/click_link.h"

#include <gtest/gtest.h>

#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest/QTest>

namespace zudu::testing {

void ClickLink(QTextBrowser& view, const QString& text) {
    const QTextCursor found = view.document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor inside(view.document());
    // The +1 puts the cursor inside the link. Its rectangle then covers the link's first character
    // rather than the boundary just before it.
    inside.setPosition(found.selectionStart() + 1);
    view.setTextCursor(inside);
    view.ensureCursorVisible();
    const QPoint point = view.cursorRect(inside).center();
    ASSERT_TRUE(view.viewport()->rect().contains(point)) << text.toStdString();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
}

}  // namespace zudu::testing
