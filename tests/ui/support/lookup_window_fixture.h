#pragma once

// The main window with the fake engine plug-ins in its program folder, a Word document of the
// test's own open and locked, and helpers that act as the user does on the panes.

#include <QString>
#include <string>
#include <vector>

#include "tests/ui/support/click_link.h"
#include "tests/ui/support/main_window_fixture.h"

namespace zudu::ui {
class RichViewEdit;
}

namespace zudu::testing {

class LookupWindowTest : public MainWindowTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the fake plug-in under each base name ("TransGoogle") into the program folder.
    void InstallEngines(const std::vector<std::string>& baseNames);
    // The fake plug-ins' behaviour file (see tests/lookup/plugins/fake_engine.cpp).
    void SetBehaviour(const std::string& text);
    // The fake plug-ins' log of calls.
    std::vector<std::string> EngineCalls(const std::string& operation);
    // Links the built PDF viewer and capture library into the program folder, and has the Google
    // engine answer "谷歌：" followed by the query, for highlights in a PDF.
    void PrepareForPdfHighlights();
    // Makes the file that a holding plug-in waits for.
    void Release(const std::string& fileName);

    // Opens a document made of these paragraphs through the open command; it is then locked.
    std::filesystem::path OpenLockedDocument(const std::vector<std::string>& paragraphs);
    // Selects the first occurrence of the text in the document, as a drag over it would.
    void SelectInDocument(const std::u16string& text);
    // Waits until the look-up started last has ended.
    bool WaitForLookupEnd(int timeoutMs = 10000);

    static std::string PaneText(const ui::RichViewEdit& pane);
    // The open document's text, as its range gives it.
    static std::u16string DocumentText();
};

}  // namespace zudu::testing
