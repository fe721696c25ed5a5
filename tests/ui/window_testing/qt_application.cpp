#include "tests/ui/window_testing/qt_application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <memory>

#include "ui/widgets/font_language.h"

namespace zudu::testing {

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        zudu::ui::ChooseFontsForProgramLanguage();
        application_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setApplicationName(QStringLiteral("zudu"));
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    }
    void TearDown() override { application_.reset(); }

  private:
    int argc_ = 1;
    char name_[5] = "zudu";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int bound) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > bound)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// The test programs share one X server and run side by side without a window manager, so
// another program's window may take the focus at any moment: the tests wait for the window to be
// drawn, not for it to stay active, and look at the focus a window keeps for itself.
void ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
}

void SaveScreenshot(QWidget* widget, const QString& name) {
    QDir().mkpath(QStringLiteral(ZUDU_SCREENSHOT_DIR));
    widget->grab().save(QStringLiteral(ZUDU_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

}  // namespace zudu::testing
