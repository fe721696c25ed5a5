/*
 * LookupWindowTest extends MainWindowTest with fake engine plug-ins copied into the program folder
 * and a session id set in SetUp. Tests write the fakes' behaviour file, open a locked document,
 * select text in it and wait for the last look-up worker, then read the call log and panes.
 * TearDown writes the release file, waits for PostThread workers and clears the global
 * LookupThreads and SessionId before the base fixture removes the folder.
 */
#include "tests/ui/support/lookup_window_fixture.h"

#include <QToolButton>
#include <QtTest/QTest>
#include <fstream>
#include <sstream>

#include "foundation/shared_state.h"
#include "lookup/post_thread.h"
#include "lookup/setup_notices.h"
#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/range.h"
#include "ui/main_window/current_document.h"
#include "ui/widgets/rich_view_edit.h"

namespace zudu::testing {

namespace fs = std::filesystem;

void LookupWindowTest::SetUp() {
    MainWindowTest::SetUp();
    // A skipped base SetUp returns before programFolder_ is made, so there is nothing to install
    // into.
    if (IsSkipped())
        return;
    InstallEngines({"TransGoogle", "TransBaidu", "TransYoudao", "TransWlzg", "TransYahoo",
                    "TransVesk", "TransHaici", "TransWenguo"});
    ReadSharedResults([] { SessionId = u"test-session"; });
    // Each test starts as a run does: no dictionary has been told to be not set up.
    ForgetAllNotSetUp();
}

void LookupWindowTest::TearDown() {
    // Workers still held by a plug-in are let go, so they end inside this test's folder.
    Release("release");
    for (const auto& worker : LookupThreads) {
        // Only PostThread workers are waited for, up to 10 s each; any other worker is just
        // dropped by the clear below.
        if (auto* thread = dynamic_cast<PostThread*>(worker.get()))
            thread->WaitFor(std::chrono::seconds(10));
    }
    LookupThreads.clear();
    ReadSharedResults([] { SessionId.clear(); });
    MainWindowTest::TearDown();
}

void LookupWindowTest::InstallEngines(const std::vector<std::string>& baseNames) {
    for (const std::string& name : baseNames) {
        // overwrite_existing lets a test call InstallEngines again over names SetUp already copied
        // without a filesystem error.
        fs::copy_file(fs::path(ZUDU_TEST_PLUGIN_DIR) / (name + ".so"),
                      programFolder_->File(name + ".so"), fs::copy_options::overwrite_existing);
    }
}

void LookupWindowTest::PrepareForPdfHighlights() {
    for (const char* file : {"zudu-pdfviewer", "GetText.so"})
        fs::create_symlink(BuiltProgramFolder() / file, programFolder_->File(file));
    SetBehaviour("[TransGoogle]\nanswer=谷歌：{query}\n");
}

void LookupWindowTest::SetBehaviour(const std::string& text) {
    programFolder_->WriteFile("fake_engines.ini", text);
}

std::vector<std::string> LookupWindowTest::EngineCalls(const std::string& operation) {
    std::vector<std::string> calls;
    std::ifstream log(programFolder_->File("fake_engine_calls.log"));
    for (std::string line; std::getline(log, line);) {
        // The operation must have a space on each side, so a name that is a prefix of another
        // operation does not match its lines.
        if (line.find(" " + operation + " ") != std::string::npos)
            calls.push_back(line);
    }
    return calls;
}

void LookupWindowTest::Release(const std::string& fileName) {
    if (programFolder_)
        programFolder_->WriteFile(fileName, "1");
}

fs::path LookupWindowTest::OpenLockedDocument(const std::vector<std::string>& paragraphs) {
    std::ostringstream body;
    for (const std::string& paragraph : paragraphs)
        body << "d.add_paragraph('''" << paragraph << "''')\n";
    const fs::path document = word::testing::MakeDocx(scratch_.File("reading.docx"), body.str());
    TFrmMain& window = Window();
    // The answer is queued before the click because the dialog blocks inside btn_OpenFileClick.
    AnswerNextFileDialog(QString::fromStdString(document.string()));
    window.btn_OpenFileClick();
    EXPECT_EQ(window.btn_lock->text(), QStringLiteral("解锁"));
    EXPECT_TRUE(SelectionPolling);
    return document;
}

void LookupWindowTest::SelectInDocument(const std::u16string& text) {
    word::Document& document = CurrentFile()->FWordApp->ActiveDocument();
    const std::u16string all = document.Range().Text();
    // find gives the first occurrence. Its UTF-16 offsets are passed straight to Range as start
    // and end.
    const auto at = all.find(text);
    ASSERT_NE(at, std::u16string::npos);
    document.Range(static_cast<long>(at), static_cast<long>(at + text.size())).Select();
}

bool LookupWindowTest::WaitForLookupEnd(int timeoutMs) {
    return QTest::qWaitFor(
        [] {
            // An empty list means no look-up has started yet, so the wait goes on. Only the last
            // worker is checked, and one that is not a PostThread never counts as ended.
            if (LookupThreads.empty())
                return false;
            auto* worker = dynamic_cast<PostThread*>(LookupThreads.back().get());
            return worker != nullptr && worker->Terminated();
        },
        timeoutMs);
}

std::string LookupWindowTest::PaneText(const ui::RichViewEdit& pane) {
    return text::ToUtf8(pane.GetAllText());
}

std::u16string LookupWindowTest::DocumentText() {
    return CurrentFile()->FWordApp->ActiveDocument().Range().Text();
}

}  // namespace zudu::testing
