#pragma once

// What the window tests share: one QApplication for the whole test program (made before the
// first test, so listing the tests needs no display), waiting on the event loop, and screenshots
// into the build folder.

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <functional>

namespace zudu::testing {

// Runs the event loop until `done` holds or `bound` milliseconds pass; true when it holds.
bool WaitUntil(const std::function<bool()>& done, int bound = 5000);

// Shows the window, asks for it to be the active one and waits until it is drawn.
void ShowActive(QWidget* window);

// The child of that object name; a failure of the test when there is none.
template <typename Widget>
Widget* Child(QWidget* parent, const char* name) {
    auto* widget = parent->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Saves the widget as it is drawn into screenshots/<name>.png of the build folder.
void SaveScreenshot(QWidget* widget, const QString& name);

}  // namespace zudu::testing
