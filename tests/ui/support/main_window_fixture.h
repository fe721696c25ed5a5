#pragma once

// A main window over a program folder of the test's own (the built settings, database, sample
// document and pictures), with recorded message boxes, closed and freed after the test.

#include <gtest/gtest.h>

#include <QIcon>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "foundation/data_module.h"
#include "tests/platform/word/support/word_fixtures.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/temp_program_folder.h"
#include "ui/main_window/frm_main.h"

namespace zudu::testing {

// The five places that tell whether the document is locked.
struct LockPlaces {
    bool protection;
    bool polling;
    QString caption;
    int menuImage;
    qint64 pictureKey;
};

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the window; tests that prepare the program folder first call it themselves.
    TFrmMain& Window();
    // The next file dialog that opens is answered with `path` (empty: cancelled).
    void AnswerNextFileDialog(const QString& path);
    // Runs `action` and returns the boxes it showed.
    std::vector<win::MessageBoxRequest> BoxesOf(const std::function<void()>& action);
    // Saves the window's picture as <name>.png into the build folder.
    void SaveScreenshot(const std::string& name);
    // A window or pane as it draws itself (also a pane no command shows), into the same folder.
    static void SaveWidgetScreenshot(QWidget& widget, const std::string& name);
    // Whether the screen shows the window's own drawing where it stands, that is, whether no
    // other window covers it.
    static bool ShowsOnScreen(QWidget& window);
    // Python-docx's text of a saved document, paragraphs joined by "\n".
    std::string DocxText(const std::filesystem::path& file);

    // Opens the file through the open button, the file dialog answering with it.
    void Open(const std::filesystem::path& file);
    // Whether the open Word document is protected.
    static bool Protected();
    // What the five places of the lock say now.
    LockPlaces Places();
    // All five places say the same, locked or not.
    void ExpectAgreeing(bool locked, const char* when);
    // The picture the lock button is to show, read from the program folder as a user sees it:
    // magenta is see-through.
    qint64 ExpectedPicture(bool locked) const;
    static qint64 ImageBytes(const QIcon& icon);

    std::unique_ptr<TempProgramFolder> programFolder_;
    std::unique_ptr<RecordingMessageBoxes> boxes_;
    word::testing::ScratchFolder scratch_;
    std::unique_ptr<TDataModule1> dataModule_;
    std::unique_ptr<TFrmMain> window_;
};

}  // namespace zudu::testing
