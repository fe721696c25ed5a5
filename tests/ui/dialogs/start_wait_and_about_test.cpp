/*
 * Checks three start-up and help windows against what a user and a window manager see. The splash
 * screen is checked for its X11 window type, its frame and its image sizes. The about dialog is
 * checked for its version label, which follows a ver= key in the program folder's config.ini, and
 * for its OK button. The user guide is built in-process under several default locales, and it is
 * also started as a program of its own. Screenshots are saved for the splash, the about dialog and
 * the guide as shown under the English locale.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "help/user_guide_window.h"
#include "platform/win/windows.h"
#include "tests/support/process_windows.h"
#include "tests/support/temp_program_folder.h"
#include "tests/ui/dialogs/support/x_window_type.h"
#include "tests/ui/window_testing/qt_application.h"
#include "ui/dialogs/frm_start_wait.h"
#include "ui/dialogs/tf_about.h"

namespace zudu::ui {
namespace {

using testing::TempProgramFolder;

TEST(FrmStartWait, ASplashWithAFrameButNoCaptionOrTaskBarButton) {
    TFrmStartWait splash;
    splash.show();
    // Waiting for exposure makes sure the native window exists on the display before its X
    // properties and its geometry are read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    testing::SaveScreenshot(&splash, QStringLiteral("splash"));

    EXPECT_TRUE(splash.isWindow());
    EXPECT_EQ(splash.parentWidget(), nullptr);
    // Task bars and window managers leave splash windows out and undecorated.
    const auto types = testing::WindowTypes(splash.winId());
    // An empty list means either that the display could not be opened or that the property is
    // unset. Asserting first keeps front() from being called on an empty vector.
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), "_NET_WM_WINDOW_TYPE_SPLASH");
    // The window is frameless by Qt's flag, yet frameWidth is positive. So the visible border is
    // drawn by the widget itself, inside the 582x323 contents it surrounds.
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_GT(splash.frameWidth(), 0);
    EXPECT_EQ(splash.contentsRect().size(), QSize(582, 323));
    auto* image = splash.findChild<QLabel*>(QStringLiteral("cxImage1"));
    ASSERT_NE(image, nullptr);
    // The image label covers exactly the area inside that frame. The pixmap it holds is smaller,
    // 570x203 within 582x323, so the picture does not fill the label.
    EXPECT_EQ(image->geometry(), splash.contentsRect());
    EXPECT_EQ(image->pixmap().size(), QSize(570, 203));
}

TEST(TfAbout, TheVersionLabelShowsConfigVersionAndIsEmptyWithoutIt) {
    TempProgramFolder folder;
    folder.WriteFile("config.ini", "[cfg]\r\n");
    {
        TfAbout about;
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lVer"))->text(), QString());
    }
    folder.WriteFile("config.ini", "[cfg]\r\nver=V1.2.0.3\r\n");
    TfAbout about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    testing::SaveScreenshot(&about, QStringLiteral("about"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于-vazari"));
    EXPECT_EQ(about.size(), QSize(394, 375));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lVer"))->text(), QStringLiteral("V1.2.0.3"));
    auto* memo = about.findChild<QPlainTextEdit*>(QStringLiteral("TntMemo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_FALSE(memo->toPlainText().isEmpty());

    // Clicking btnSure must both accept and hide the dialog. A rejected dialog or one still open
    // would fail one of the two checks below.
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("btnSure")), Qt::LeftButton);
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

// The guide speaks the program's language, Chinese, whatever language the desktop is set to.
TEST(HelpProgram, TheGuideOpensOnItsChineseTabOnAnyDesktop) {
    // The default locale is saved here and put back after the loop, so later tests see the same
    // default.
    const QLocale desktop;
    for (const QLocale::Language language : {QLocale::English, QLocale::German, QLocale::Chinese}) {
        QLocale::setDefault(QLocale(language));
        const auto window = help::MakeUserGuideWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Index 0 must be current for every default locale, English and German included. The
        // streamed language name says which round failed.
        EXPECT_EQ(window->currentIndex(), 0) << QLocale::languageToString(language).toStdString();
        EXPECT_EQ(window->tabText(window->currentIndex()), QStringLiteral("中文"));
        const auto* page = qobject_cast<QTextBrowser*>(window->currentWidget());
        ASSERT_NE(page, nullptr);
        // Only the opening of the page's text is compared, so the rest of the guide can change
        // without touching this test.
        EXPECT_TRUE(page->toPlainText().startsWith(QStringLiteral("Lorvane 阅读与翻译助手")));
        if (language == QLocale::English)
            testing::SaveScreenshot(window.get(), QStringLiteral("help_guide"));
    }
    QLocale::setDefault(desktop);
}

TEST(HelpProgram, TheUserGuideOpensInAWindowOfItsOwn) {
    // The separately built help program must sit in the built program folder. Without it the test
    // stops before starting anything.
    const auto program = testing::BuiltProgramFolder() / "zudu工具帮助";
    ASSERT_TRUE(std::filesystem::exists(program));
    QProcess help;
    help.start(QString::fromStdString(program.string()), {});
    ASSERT_TRUE(help.waitForStarted());
    // Other test programs on the display may show a window of the same caption (the guide's own
    // test does): the one to look at and close is the started program's.
    win::WindowHandle window = 0;
    // The lambda both tests and records: WaitUntil polls it, and the handle it last found stays in
    // window for the close below.
    const auto programsWindow = [&] {
        window = testing::TopLevelWindowOf(help.processId(), "zudu工具帮助 - Lorvane");
        return window != 0;
    };
    // The wait limit is the count() of the win::kWindowAppearBound duration, passed as an int.
    ASSERT_TRUE(
        testing::WaitUntil(programsWindow, static_cast<int>(win::kWindowAppearBound.count())));
    // No screenshot here: a grab of the shared display shows whatever window lies on top; the
    // guide's own drawing is saved by the test above.
    EXPECT_TRUE(win::CloseWindow(window));
    // CloseWindow only asks the window to close. waitForFinished then gives the program up to 60
    // seconds to exit, and exit code 0 shows that the close ended it normally.
    EXPECT_TRUE(help.waitForFinished(60000));
    EXPECT_EQ(help.exitCode(), 0);
}

}  // namespace
}  // namespace zudu::ui
