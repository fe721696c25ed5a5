#pragma once

// A main window over a program folder of the test's own (the built settings, database, sample
// document and pictures), with recorded message boxes, closed and freed after the test.

#include <gtest/gtest.h>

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
    // Python-docx's text of a saved document, paragraphs joined by "\n".
    std::string DocxText(const std::filesystem::path& file);

    std::unique_ptr<TempProgramFolder> programFolder_;
    std::unique_ptr<RecordingMessageBoxes> boxes_;
    word::testing::ScratchFolder scratch_;
    std::unique_ptr<TDataModule1> dataModule_;
    std::unique_ptr<TFrmMain> window_;
};

}  // namespace zudu::testing
