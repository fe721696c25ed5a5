// The read-only rich view: the pane's items drawn with their styles, and a click on a link
// reporting that link's jump number and tag.

#include "ui/widgets/rich_view_edit.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest/QTest>

#include "platform/rich/main_window_styles.h"
#include "tests/ui/support/click_link.h"

namespace zudu::ui {
namespace {

// Shows the view at the size of a small pane; whether the X server put it on screen.
bool ShowSmall(RichViewEdit& view) {
    view.resize(400, 200);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

// The centre of the first character of `text` in the view's viewport.
QPoint PointOf(RichViewEdit& view, const QString& text) {
    const QTextCursor found = view.document()->find(text);
    QTextCursor start(view.document());
    start.setPosition(found.selectionStart() + 1);
    return view.cursorRect(start).center();
}

TEST(RichViewEditTest, DrawsTheItemsAndReportsTheClickedLinkWithItsTag) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    rich::TRVStyle styles = rich::MakeMainWindowStyles();
    RichViewEdit view(styles);
    ASSERT_TRUE(ShowSmall(view));
    std::vector<std::pair<int, std::string>> jumps;
    view.OnJump = [&](int jumpNo, const std::string& tag) { jumps.emplace_back(jumpNo, tag); };

    view.AddNL(u"有道词典", 1, 0);
    view.AddNL(u"apple 苹果", 5, 0, "dict0");
    view.AddNL(u"not a link", 4, 1);
    view.AddNL(u"pear 梨", 5, 0, "dict1");
    view.Format();

    EXPECT_EQ(view.toPlainText(), QStringLiteral("有道词典\napple 苹果\nnot a link\npear 梨"));
    EXPECT_EQ(view.document()->findBlockByNumber(2).blockFormat().alignment(), Qt::AlignHCenter);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointOf(view, QStringLiteral("pear")));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointOf(view, QStringLiteral("not a")));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointOf(view, QStringLiteral("apple")));
    ASSERT_EQ(jumps.size(), 2u);
    EXPECT_EQ(jumps[0], std::make_pair(1, std::string("dict1")));
    EXPECT_EQ(jumps[1], std::make_pair(0, std::string("dict0")));

    view.Clear();
    view.Format();
    EXPECT_TRUE(view.toPlainText().isEmpty());
}

// A pane of thousands of items is laid out a step at a time: a link far below the first screen
// still reports itself, a new drawing starts at the top, and drawings leave no documents behind.
TEST(RichViewEditTest, ALargePaneAnswersBelowTheFirstScreenAndIsDrawnAgainFromTheTop) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    rich::TRVStyle styles = rich::MakeMainWindowStyles();
    RichViewEdit view(styles);
    ASSERT_TRUE(ShowSmall(view));
    std::vector<std::string> tags;
    view.OnJump = [&](int, const std::string& tag) { tags.push_back(tag); };

    for (int drawing = 0; drawing < 3; ++drawing) {
        view.Clear();
        for (int line = 0; line < 3000; ++line) {
            const std::string number = std::to_string(line);
            view.AddNL(u"原句:  ", 9, 0);
            view.Add(u"译文" + std::u16string(number.begin(), number.end()) + u"号", 5, number);
        }
        view.Format();
        EXPECT_EQ(view.verticalScrollBar()->value(), 0);
        testing::ClickLink(view, QStringLiteral("译文2999号"));
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"2999", "2999", "2999"}));
    EXPECT_EQ(view.findChildren<QTextDocument*>(Qt::FindDirectChildrenOnly).size(), 1);
}

}  // namespace
}  // namespace zudu::ui
