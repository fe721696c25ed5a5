// The document commands through the window's own buttons and menus: lock and unlock, new, open,
// save and close, with their questions answered both ways; saved files read back by python-docx.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <fstream>

#include "documents/file_convs_factory.h"
#include "foundation/lab_table.h"
#include "foundation/shared_state.h"
#include "platform/word/application.h"
#include "platform/word_view/document_canvas.h"
#include "platform/word_view/word_view.h"
#include "tests/ui/support/main_window_fixture.h"
#include "tests/viewer/support/tiny_pdf.h"
#include "ui/dialogs/frm_config.h"
#include "ui/dialogs/tf_about.h"
#include "ui/main_window/current_document.h"

namespace zudu::testing {
namespace {

namespace fs = std::filesystem;

// The question asked before the current document is replaced. Several tests below compare it whole
// against the text of the first box they see.
constexpr char16_t kReplaceQuestion[] =
    u"程序要关闭当前文档，如需保存稿件状态，请先点击'保存'按钮\n\r您是否要继续？";

// Adds to the main-window fixture a way to make Word documents in the scratch folder, each holding
// one paragraph of given text.
class DocumentCommandsTest : public MainWindowTest {
  protected:
    // MakeDocx receives a script fragment that adds one paragraph. Because Quoted wraps the text
    // in three single quotes, the text itself must not contain three single quotes in a row.
    fs::path MakeDocument(const std::string& name, const std::string& text) {
        return word::testing::MakeDocx(scratch_.File(name),
                                       "d.add_paragraph(" + Quoted(text) + ")\n");
    }
    static std::string Quoted(const std::string& text) { return "'''" + text + "'''"; }
};

TEST_F(DocumentCommandsTest, LockAndUnlockMoveTheFivePlacesTogether) {
    TFrmMain& window = Window();
    // Two rounds show that the lock can be repeated. Each round locks by the button and unlocks by
    // the N12 menu item, and ExpectAgreeing checks every place of the lock after each step.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(window.btn_lock, Qt::LeftButton);
        ExpectAgreeing(true, round == 0 ? "locked by the button" : "locked again by the button");
        window.N12->trigger();
        ExpectAgreeing(false,
                       round == 0 ? "unlocked from the menu" : "unlocked again from the menu");
    }
}

TEST_F(DocumentCommandsTest, OpeningAWordDocumentLocksItAndEmptiesTheAnnotations) {
    const fs::path chosen = MakeDocument("report.docx", "Quarterly figures");
    TFrmMain& window = Window();
    // A lab entry and FullyTranslated=true are set up beforehand, so the checks below can show
    // that opening clears both.
    InsertLabEntry(u"word", u"meaning", u"");
    FullyTranslated = true;

    // The answer the fixture starts with lets the open go on after the replace question.
    EXPECT_TRUE(BoxesOf([&] { Open(chosen); }).size() == 1);  // the sample has text: asked

    ASSERT_TRUE(InWordMode());
    EXPECT_EQ(CurrentFile()->FFileName, u"report.docx");
    // The chosen file is copied into the working folder file/, and the sample's copy there is
    // removed.
    EXPECT_TRUE(fs::exists(programFolder_->File("file/report.docx")));
    EXPECT_FALSE(fs::exists(programFolder_->File("file/Test_Lorvan.doc")));
    EXPECT_TRUE(Protected());
    EXPECT_TRUE(SelectionPolling);
    EXPECT_EQ(window.btn_lock->text(), QStringLiteral("解锁"));
    EXPECT_EQ(FindLabEntry(u"word", true), -1);
    EXPECT_FALSE(FullyTranslated);
    // Timers 1 and 3 run for a Word document while Timer4 does not. The PDF test below shows
    // Timer4 running in PDF mode.
    EXPECT_TRUE(window.Timer1->isActive());
    EXPECT_TRUE(window.Timer3->isActive());
    EXPECT_FALSE(window.Timer4->isActive());
    EXPECT_TRUE(window.StatusPanel(0).isEmpty());
    EXPECT_TRUE(window.cmb_Lan->isEnabled());
}

TEST_F(DocumentCommandsTest, OpenAnsweredNoOrCancelledKeepsTheDocumentAndItsLock) {
    const fs::path chosen = MakeDocument("other.docx", "Other text");
    TFrmMain& window = Window();
    QTest::mouseClick(window.btn_lock, Qt::LeftButton);

    // First round: answering no must stop the open before any file dialog. The box's text, caption
    // and flags are all checked.
    boxes_->SetAnswer(win::IDNO);
    const auto boxes = BoxesOf([&] { QTest::mouseClick(window.btn_OpenFile, Qt::LeftButton); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kReplaceQuestion);
    EXPECT_EQ(boxes[0].caption, u"zudu");
    EXPECT_EQ(boxes[0].flags, win::MB_YESNO | win::MB_ICONQUESTION);

    boxes_->SetAnswer(win::IDYES);
    // Second round: the question is answered yes, but the file dialog returns an empty name. The
    // sample stays current and still locked.
    AnswerNextFileDialog(QString());
    QTest::mouseClick(window.btn_OpenFile, Qt::LeftButton);

    EXPECT_EQ(CurrentFile()->FFileName, u"Test_Lorvan.doc");
    EXPECT_TRUE(Protected());
    EXPECT_EQ(window.btn_lock->text(), QStringLiteral("解锁"));
}

TEST_F(DocumentCommandsTest, AFileWithoutABackEndIsNamedAndFallsBackToTheSample) {
    struct Case {
        const char* name;
        std::u16string message;
    };
    // These are two ways a file can lack a handler: an extension that no back end claims, and no
    // extension at all. Each has its own message.
    const Case cases[] = {
        {"notes.xyz", u"无法打开“.xyz”类型的文件“notes.xyz”。"},
        {"README", u"无法打开没有扩展名的文件“README”：程序只能按扩展名识别文档的类型。"},
    };
    TFrmMain& window = Window();
    for (const Case& tried : cases) {
        const fs::path chosen = scratch_.Write(tried.name, "plain");
        const auto boxes = BoxesOf([&] { Open(chosen); });
        ASSERT_EQ(boxes.size(), 2u) << tried.name;  // the replace question, then the error
        EXPECT_EQ(boxes[1].caption, u"zudu");
        // In Chinese, as the rest of the window, and saying what kind of file it was.
        EXPECT_EQ(boxes[1].text, tried.message);
        ASSERT_TRUE(InWordMode());
        // After the error the sample is loaded again, and its timers run as after a normal open.
        EXPECT_EQ(CurrentFile()->FFileName, u"Test_Lorvan.doc");
        EXPECT_TRUE(window.Timer1->isActive());
        EXPECT_TRUE(window.Timer3->isActive());
    }
}

TEST_F(DocumentCommandsTest, NewDocumentAnsweredNoKeepsTheDocumentButUnlocksIt) {
    const fs::path chosen = MakeDocument("mine.docx", "My own text");
    TFrmMain& window = Window();
    Open(chosen);
    ASSERT_TRUE(Protected());

    // When the replace question is answered no, the new-document command keeps the open file but
    // still unlocks it.
    boxes_->SetAnswer(win::IDNO);
    const auto boxes = BoxesOf([&] { window.N5->trigger(); });

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kReplaceQuestion);
    EXPECT_EQ(CurrentFile()->FFileName, u"mine.docx");
    EXPECT_FALSE(Protected());
    EXPECT_FALSE(SelectionPolling);
    EXPECT_EQ(window.btn_lock->text(), QStringLiteral("锁定"));
    // The menu image is left as the lock had it.
    EXPECT_EQ(window.N12->property("ImageIndex").toInt(), 8);
}

TEST_F(DocumentCommandsTest, NewDocumentAnsweredYesReloadsTheSampleAndKeepsTheWorkingCopy) {
    const fs::path chosen = MakeDocument("mine.docx", "My own text");
    TFrmMain& window = Window();
    Open(chosen);
    // FullyTranslated is set by hand, so the reset made by the new document can be seen.
    FullyTranslated = true;

    // No answer is set here, so the fixture's starting answer lets the sample replace mine.docx.
    QTest::mouseClick(window.btn_NewDoc, Qt::LeftButton);

    EXPECT_EQ(CurrentFile()->FFileName, u"Test_Lorvan.doc");
    EXPECT_TRUE(DocumentHasText());
    EXPECT_FALSE(Protected());
    EXPECT_FALSE(FullyTranslated);
    EXPECT_EQ(window.btn_lock->text(), QStringLiteral("锁定"));
    EXPECT_TRUE(window.StatusPanel(0).isEmpty());
    EXPECT_TRUE(window.Timer3->isActive());
}

TEST_F(DocumentCommandsTest, NewDocumentOnABlankDocumentAsksNothingAndUnlocks) {
    // A paragraph of spaces counts as no text. The new-document command therefore asks no question
    // and leaves the blank file current.
    const fs::path blank = MakeDocument("blank.docx", "   ");
    TFrmMain& window = Window();
    Open(blank);
    ASSERT_EQ(window.btn_lock->text(), QStringLiteral("解锁"));

    EXPECT_TRUE(BoxesOf([&] { QTest::mouseClick(window.btn_NewDoc, Qt::LeftButton); }).empty());
    EXPECT_EQ(CurrentFile()->FFileName, u"blank.docx");
    EXPECT_EQ(window.btn_lock->text(), QStringLiteral("锁定"));
    EXPECT_FALSE(Protected());
}

TEST_F(DocumentCommandsTest, TypingWhileUnlockedChangesTheSavedCopyAndLockedItCannot) {
    TFrmMain& window = Window();
    auto* view = window.Panel1->findChild<word_view::WordView*>();
    ASSERT_NE(view, nullptr);
    // The typing below happens in the state the window starts in, before any lock.
    QWidget* canvas = view->canvas()->viewport();
    // A click at the very start of the text puts the insertion point there.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::keyClick(view->canvas(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(view->canvas(), QStringLiteral("Typed first. "));

    const fs::path target = scratch_.File("saved");  // no extension: the document's is added
    AnswerNextFileDialog(QString::fromStdString(target.string()));
    const auto boxes = BoxesOf([&] { QTest::mouseClick(window.btn_save, Qt::LeftButton); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"保存成功！");
    EXPECT_EQ(boxes[0].caption, u"zudu");
    const fs::path saved = scratch_.File("saved.doc");
    ASSERT_TRUE(fs::exists(saved));
    // rfind at position 0 matches only at the start. So this checks that the saved text begins
    // with the typed words, followed by the sample's first words.
    EXPECT_EQ(DocxText(saved).rfind("Typed first. Welcome to Lorvane", 0), 0u);

    // Once the document is locked, keystrokes must not reach it. The second save to the same
    // target must still begin with the first typing only.
    QTest::mouseClick(window.btn_lock, Qt::LeftButton);
    QTest::keyClicks(view->canvas(), QStringLiteral("Refused. "));
    AnswerNextFileDialog(QString::fromStdString(target.string()));
    QTest::mouseClick(window.btn_save, Qt::LeftButton);
    EXPECT_EQ(DocxText(saved).rfind("Typed first. Welcome to Lorvane", 0), 0u);
}

TEST_F(DocumentCommandsTest, TheDocumentWindowFillsItsPanelAsTheWindowResizes) {
    TFrmMain& window = Window();
    auto* view = window.Panel1->findChild<word_view::WordView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(window.FEmbeddedWnd, 0u);
    EXPECT_EQ(view->parentWidget(), window.Panel1);
    EXPECT_FALSE(view->isWindow());
    window.resize(900, 700);
    // The view must follow Panel1 both when the whole window is resized and when only the splitter
    // moves. Each wait allows two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->size() == window.Panel1->size(); }, 2000));
    window.Splitter3->setSizes({300, 500});
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->size() == window.Panel1->size(); }, 2000));
}

TEST_F(DocumentCommandsTest, SavingOverAnExistingFileAsksFirst) {
    TFrmMain& window = Window();
    const fs::path target = scratch_.Write("existing.doc", "old");

    // Saving over an existing file asks first. With no as the answer, the old bytes stay
    // untouched.
    boxes_->SetAnswer(win::IDNO);
    AnswerNextFileDialog(QString::fromStdString(target.string()));
    auto boxes = BoxesOf([&] { window.N7->trigger(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"您要保存的文件名已经存在，您是否要覆盖？");
    EXPECT_EQ(word::testing::ReadBytes(target), "old");

    boxes_->SetAnswer(win::IDYES);
    AnswerNextFileDialog(QString::fromStdString(target.string()));
    boxes = BoxesOf([&] { window.N7->trigger(); });
    // With yes there are two boxes: the overwrite question, then the success message. After that
    // the file holds the document's text.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, u"保存成功！");
    EXPECT_EQ(DocxText(target).rfind("Welcome to Lorvane", 0), 0u);
}

TEST_F(DocumentCommandsTest, SavingWhereNothingCanBeWrittenReportsTheFailure) {
    TFrmMain& window = Window();
    // A target inside a folder that does not exist cannot be written, so the one box reports
    // failure.
    AnswerNextFileDialog(QString::fromStdString(scratch_.File("no-such-folder/x.doc").string()));
    const auto boxes = BoxesOf([&] { QTest::mouseClick(window.btn_save, Qt::LeftButton); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"保存失败！");
}

TEST_F(DocumentCommandsTest, SavingABlankDocumentDoesNothing) {
    const fs::path blank = MakeDocument("blank.docx", "\t ");
    TFrmMain& window = Window();
    Open(blank);
    // The document holds only tabs and spaces. No file dialog answer is prepared, and the save
    // command must show no box at all.
    EXPECT_TRUE(BoxesOf([&] { QTest::mouseClick(window.btn_save, Qt::LeftButton); }).empty());
}

TEST_F(DocumentCommandsTest, CloseAsksTheQuestionThatFitsTheDocument) {
    const fs::path blank = MakeDocument("blank.docx", " ");
    TFrmMain& window = Window();

    // Closing while the sample, which has text, is current asks the longer question. Answering no
    // keeps the window visible, leaves FClosing false and keeps the sample's working copy.
    boxes_->SetAnswer(win::IDNO);
    auto boxes = BoxesOf([&] { EXPECT_FALSE(window.close()); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"您确认要退出程序吗？如果需要保存状态，请先点击保存按钮！");
    EXPECT_EQ(boxes[0].flags, win::MB_YESNO | win::MB_ICONQUESTION);
    EXPECT_FALSE(window.FClosing);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(fs::exists(programFolder_->File("file/Test_Lorvan.doc")));

    boxes_->SetAnswer(win::IDYES);
    // A blank document gets the shorter question. Here it is asked from the N3 menu item and
    // answered no.
    Open(blank);
    boxes_->SetAnswer(win::IDNO);
    boxes = BoxesOf([&] { window.N3->trigger(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"您确认要退出程序吗?");

    // Answering yes lets the window close. The CurrentDocument and FileManager globals are cleared
    // and the working folder is emptied.
    boxes_->SetAnswer(win::IDYES);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(window.FClosing);
    EXPECT_EQ(CurrentDocument, nullptr);
    EXPECT_EQ(FileManager, nullptr);
    EXPECT_TRUE(fs::is_empty(programFolder_->File("file")));
}

TEST_F(DocumentCommandsTest, APdfIsEmbeddedAndTheLockLeavesItAlone) {
    // The viewer program is linked into the temporary program folder, so that opening a PDF can
    // start it.
    fs::create_symlink(BuiltProgramFolder() / "zudu-pdfviewer",
                       programFolder_->File("zudu-pdfviewer"));
    // The process id in the file name keeps the name distinct across test processes.
    const fs::path pdf = scratch_.File(std::to_string(::getpid()) + " paper.pdf");
    std::ofstream(pdf, std::ios::binary) << TinyPdf({"A PDF page", "in the main window"});
    TFrmMain& window = Window();

    Open(pdf);

    ASSERT_TRUE(InPdfMode());
    // In PDF mode the embedded window is the viewer's window, and Timer4 runs.
    EXPECT_NE(CurrentFile()->FViewerWnd, 0u);
    EXPECT_EQ(window.FEmbeddedWnd, CurrentFile()->FViewerWnd);
    EXPECT_TRUE(window.Timer4->isActive());
    EXPECT_EQ(window.btn_lock->text(), QStringLiteral("锁定"));
    // The lock has no effect on a PDF. The caption stays unchanged and selection polling stays
    // off.
    QTest::mouseClick(window.btn_lock, Qt::LeftButton);
    EXPECT_EQ(window.btn_lock->text(), QStringLiteral("锁定"));
    EXPECT_FALSE(SelectionPolling);
    // The viewer's window follows its panel.
    QWidget* container = nullptr;
    // The viewer's window lives in a child widget marked by the zuduForeignContainer property. The
    // last such widget found is used.
    for (QWidget* child : window.Panel1->findChildren<QWidget*>())
        if (child->property("zuduForeignContainer").toBool())
            container = child;
    ASSERT_NE(container, nullptr);
    window.Splitter3->setSizes({500, 400});
    EXPECT_TRUE(QTest::qWaitFor([&] { return container->size() == window.Panel1->size(); }, 2000));
    // A second splitter move and a one-second pause come before the screenshot is saved.
    window.Splitter3->setSizes({900, 338});
    QTest::qWait(1000);
    SaveScreenshot("main_window_pdf");

    // Save does nothing for a PDF; new document asks nothing and brings the sample back.
    EXPECT_TRUE(BoxesOf([&] { QTest::mouseClick(window.btn_save, Qt::LeftButton); }).empty());
    EXPECT_TRUE(BoxesOf([&] { QTest::mouseClick(window.btn_NewDoc, Qt::LeftButton); }).empty());
    // The new-document command brings back the sample in Word mode, and Timer4 is still active
    // afterward.
    ASSERT_TRUE(InWordMode());
    EXPECT_EQ(CurrentFile()->FFileName, u"Test_Lorvan.doc");
    EXPECT_TRUE(window.Timer4->isActive());
    auto* view = window.Panel1->findChild<word_view::WordView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->size(), window.Panel1->size());
}

// Only saves a screenshot of the window as it starts.
TEST_F(DocumentCommandsTest, ScreenshotOfTheWordMode) {
    Window();
    SaveScreenshot("main_window_word");
}

}  // namespace
}  // namespace zudu::testing

namespace zudu::testing {
namespace {

TEST_F(DocumentCommandsTest, SettingsAndAboutOpenModallyFromTheMenu) {
    TFrmMain& window = Window();
    bool settings = false, settingsOnTop = false, about = false;
    // trigger() runs the modal dialog's own event loop, so the check is queued before it. The
    // zero-delay timer fires inside that loop, records the active modal widget and closes it,
    // which lets trigger() return.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        settings = dynamic_cast<ui::TFrmConfig*>(dialog) != nullptr;
        // The settings dialog must also carry the stay-on-top flag.
        settingsOnTop = settings && dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (dialog != nullptr)
            dialog->close();
    });
    window.N8->trigger();
    EXPECT_TRUE(settings);
    EXPECT_TRUE(settingsOnTop);
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        about = dynamic_cast<ui::TfAbout*>(dialog) != nullptr;
        if (dialog != nullptr)
            dialog->close();
    });
    window.N11->trigger();
    EXPECT_TRUE(about);
}

TEST_F(DocumentCommandsTest, HelpStartsTheHelpProgramWhenItIsThere) {
    TFrmMain& window = Window();
    const fs::path started = scratch_.File("help-started");
    // Without a help program in the program folder, the command shows no box and starts nothing.
    EXPECT_TRUE(BoxesOf([&] { window.N10->trigger(); }).empty());  // absent: nothing at all

    const fs::path help = programFolder_->File("zudu工具帮助");
    // The help program written here is a shell script that touches a marker file. The file
    // appearing within five seconds proves that the command started it.
    std::ofstream(help) << "#!/bin/sh\ntouch '" << started.string() << "'\n";
    fs::permissions(help, fs::perms::owner_all);
    window.N10->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(started); }, 5000));
}

}  // namespace
}  // namespace zudu::testing
