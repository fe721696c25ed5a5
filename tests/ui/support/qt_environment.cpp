// One QApplication for the whole test program, on the X server of DISPLAY, with the message pump
// that lets the commands' pending events run.

#include "tests/ui/support/qt_environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <memory>
#include <set>
#include <string>

#include "platform/win/message_pump.h"
#include "platform/word_view/word_view.h"
#include "tests/capture/support/private_x_server.h"
#include "ui/widgets/font_language.h"

namespace zudu::testing {
namespace {

std::set<std::string>& OwnDisplaySuites() {
    static std::set<std::string> suites;
    return suites;
}

std::set<std::string>& OwnDesktopSuites() {
    static std::set<std::string> suites;
    return suites;
}

// Whether every test this run selected belongs to one of the suites.
bool OnlySuitesRun(const std::set<std::string>& suites) {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    bool any = false;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        if (suite.test_to_run_count() == 0)
            continue;
        if (suites.count(suite.name()) == 0)
            return false;
        any = true;
    }
    return any;
}

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            return;
        // Where no Xvfb starts, the tests stay on the shared display.
        if (OnlySuitesRun(OwnDesktopSuites())) {
            ownDisplay_ =
                std::make_unique<PrivateXServer>(PrivateXServer::Desktop::WithWindowManager);
            // A desktop test that ran without its window manager would pass for the wrong reason.
            if (!ownDisplay_->HasWindowManager())
                ADD_FAILURE() << "openbox did not start on the test's own X server";
        } else if (OnlySuitesRun(OwnDisplaySuites())) {
            ownDisplay_ = std::make_unique<PrivateXServer>();
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        ui::ChooseFontsForProgramLanguage();
        app_ = std::make_unique<QApplication>(argc_, argv_);
        // The title the program entry gives the application.
        QCoreApplication::setApplicationName(QStringLiteral("zudu"));
        win::SetMessagePump([] { QCoreApplication::processEvents(); });
        word_view::InstallWordViews();
    }
    void TearDown() override {
        win::SetMessagePump(nullptr);
        app_.reset();
        ownDisplay_.reset();
    }

  private:
    int argc_ = 1;
    char name_[9] = "ui_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<PrivateXServer> ownDisplay_;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

bool RunOnOwnDisplay(const char* suiteName) {
    OwnDisplaySuites().insert(suiteName);
    return true;
}

bool RunOnOwnDesktop(const char* suiteName) {
    OwnDesktopSuites().insert(suiteName);
    return true;
}

}  // namespace zudu::testing
