// One QApplication for the whole test program, on the X server of DISPLAY, with the message pump
// that lets the commands' pending events run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <memory>

#include "platform/win/message_pump.h"
#include "platform/word_view/word_view.h"
#include "ui/widgets/font_language.h"

namespace {

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            return;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        zudu::ui::ChooseFontsForProgramLanguage();
        app_ = std::make_unique<QApplication>(argc_, argv_);
        // The title the program entry gives the application.
        QCoreApplication::setApplicationName(QStringLiteral("zudu"));
        zudu::win::SetMessagePump([] { QCoreApplication::processEvents(); });
        zudu::word_view::InstallWordViews();
    }
    void TearDown() override {
        zudu::win::SetMessagePump(nullptr);
        app_.reset();
    }

  private:
    int argc_ = 1;
    char name_[9] = "ui_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
