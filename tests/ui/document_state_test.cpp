// What the window keeps true across its commands: the document view stays in its panel, the
// five places of the lock agree, the file being opened is never lost, and a start without the
// sample or the working folder says what is missing.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <fstream>
#include <functional>

#include "documents/file_convs_factory.h"
#include "foundation/lab_table.h"
#include "foundation/shared_state.h"
#include "platform/text/utf8.h"
#include "platform/win/message_box.h"
#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/range.h"
#include "platform/word_view/word_view.h"
#include "tests/ui/support/lookup_window_fixture.h"
#include "tests/viewer/support/tiny_pdf.h"
#include "ui/dialogs/frm_process.h"
#include "ui/main_window/current_document.h"
#include "ui/widgets/rich_view_edit.h"

namespace zudu::testing {
namespace {

namespace fs = std::filesystem;

// Adds helpers that draw a lookup result for bank and that check where the document view sits.
class DocumentStateTest : public LookupWindowTest {
  protected:
    void DrawSensesOfBank() {
        TFrmMain& window = Window();
        window.Me_Src->setPlainText(QStringLiteral("bank"));
        // The shared lookup state is filled with one meaning section for bank, whose sense text is
        // two senses joined by a semicolon. The dictionaries and web results are empty, and the
        // arrival flag is set.
        ReadSharedResults([] {
            CurrentQuery = u"bank";
            NowDicts.clear();
            MeanSecs = {{u"bank", u"n.", 1, {{u"河岸;银行", u"", u"", u"K"}}}};
            WebTranResults.clear();
            LookupResultArrived = true;
        });
        // ShowLookupResults draws these results into rve_t, where ClickLink can later find the
        // sense links.
        window.ShowLookupResults(u"百度词典");
    }

    // The document view: a child of Panel1 that fills it, and no view of the engine on its own.
    void ExpectViewInPanel(const char* when) {
        TFrmMain& window = Window();
        const word_view::WordView* embedded = nullptr;
        // First pass: every top-level WordView must be hidden. A visible one would be a view
        // outside the panel, and it is reported with its size.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* view = qobject_cast<word_view::WordView*>(widget)) {
                EXPECT_FALSE(view->isVisible()) << when << ": a loose view " << view->size().width()
                                                << "x" << view->size().height();
            }
        }
        // Second pass: the last visible view under Panel1 is taken. It must belong to the current
        // file's engine and grow to the panel's size.
        for (auto* view : window.Panel1->findChildren<word_view::WordView*>()) {
            if (view->isVisible())
                embedded = view;
        }
        ASSERT_NE(embedded, nullptr) << when;
        EXPECT_EQ(embedded->application(), CurrentFile()->FWordApp.get()) << when;
        EXPECT_TRUE(QTest::qWaitFor([&] { return embedded->size() == window.Panel1->size(); }))
            << when;
    }
};

TEST_F(DocumentStateTest, TheViewStaysInItsPanelWhenAnAnnotatedDocumentIsOpenedAgain) {
    const fs::path document = OpenLockedDocument({"The bank opened at nine."});
    DrawSensesOfBank();
    // Clicking a sense adds a lab entry for bank, so the document is annotated before it is opened
    // again.
    ClickLink(*Window().rve_t, QStringLiteral("银行"));
    ASSERT_NE(FindLabEntry(u"bank", true), -1);

    // Which of two views with one caption is met first is down to chance: a few rounds make a
    // wrong pick all but certain to show.
    for (int round = 0; round < 6; ++round) {
        Open(document);
        ExpectViewInPanel("the same file opened again");
        QTest::mouseClick(Window().btn_NewDoc, Qt::LeftButton);
        ASSERT_EQ(CurrentFile()->FFileName, u"Test_Lorvan.doc");
        ExpectViewInPanel("a new document after it");
    }
    // One last open leaves the annotated file current for the screenshot.
    Open(document);
    SaveScreenshot("main_window_reopened");
}

TEST_F(DocumentStateTest, EveryCommandLeavesTheFivePlacesOfTheLockAgreeing) {
    TFrmMain& window = Window();
    ExpectAgreeing(false, "at start");

    // The full-text command ends locked, its picture and menu image too.
    bool shown = false;
    // The full-text command shows a modal dialog. The queued check runs inside that dialog's loop
    // and cancels it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFrmProcess*>(QApplication::activeModalWidget());
        shown = dialog != nullptr;
        if (dialog != nullptr)
            QTest::mouseClick(dialog->btn_cancel, Qt::LeftButton);
    });
    window.btn_TransAllClick();
    ASSERT_TRUE(shown);
    ExpectAgreeing(true, "after the full-text dialog");

    // A sense clicked in an unlocked document leaves it unlocked and editable.
    window.N12->trigger();
    ExpectAgreeing(false, "unlocked from the menu");
    DrawSensesOfBank();
    // The source text is changed before the click, so the new lab entry is stored under that text
    // and not under bank.
    window.Me_Src->setPlainText(QStringLiteral("Lorvane"));
    ClickLink(*window.rve_t, QStringLiteral("河岸"));
    ASSERT_NE(FindLabEntry(u"Lorvane", true), -1);
    ExpectAgreeing(false, "after a click in the unlocked document");
    EXPECT_TRUE(window.Timer1->isActive());

    // A failed open falls back to the sample, unlocked in every place.
    window.N12->trigger();
    ExpectAgreeing(true, "locked again");
    // notes.xyz has no back end, so the open falls back to the sample after its error box.
    const auto boxes = BoxesOf([&] { Open(scratch_.Write("notes.xyz", "plain")); });
    EXPECT_EQ(boxes.size(), 2u);  // the replace question, then the error
    ASSERT_EQ(CurrentFile()->FFileName, u"Test_Lorvan.doc");
    ExpectAgreeing(false, "on the sample after a failed open");
    ExpectViewInPanel("the sample after a failed open");

    // A PDF opened over a locked document shows no lock.
    window.N12->trigger();
    // The PDF viewer is linked in only at this point, so the earlier steps ran without it.
    fs::create_symlink(BuiltProgramFolder() / "zudu-pdfviewer",
                       programFolder_->File("zudu-pdfviewer"));
    const fs::path pdf = scratch_.File(std::to_string(::getpid()) + " locked.pdf");
    std::ofstream(pdf, std::ios::binary) << TinyPdf({"A PDF page"});
    Open(pdf);
    ASSERT_TRUE(InPdfMode());
    EXPECT_FALSE(SelectionPolling);
    EXPECT_EQ(window.btn_lock->text(), QStringLiteral("锁定"));
    // For the PDF, the menu image must be index 8 and the button must show the picture for the
    // unlocked state.
    EXPECT_EQ(window.N12->property("ImageIndex").toInt(), 8);
    EXPECT_EQ(ImageBytes(window.btn_lock->icon()), ExpectedPicture(false));
}

TEST_F(DocumentStateTest, AMissingLockPictureIsReportedAndChangesNothing) {
    const fs::path document = OpenLockedDocument({"The bank opened at nine."});
    TFrmMain& window = Window();
    window.N12->trigger();
    ExpectAgreeing(false, "unlocked");
    // Places() takes a snapshot of every part of the lock before the picture is removed. Each
    // refused command must leave every part as it was.
    const LockPlaces before = Places();
    fs::remove(programFolder_->File("Expand/lock.bmp"));
    const std::u16string missing =
        u"找不到锁定按钮的图片“" +
        text::FromUtf8(programFolder_->File("Expand/lock.bmp").string()) + u"”，锁定状态未改变。";

    struct Command {
        const char* name;
        std::function<void()> run;
    };
    // Every command that can change the lock is tried, including open and the full-text command,
    // which otherwise end locked.
    const Command commands[] = {
        {"lock button", [&] { QTest::mouseClick(window.btn_lock, Qt::LeftButton); }},
        {"lock menu item", [&] { window.N12->trigger(); }},
        {"open", [&] { Open(document); }},
        {"full-text command", [&] { window.btn_TransAllClick(); }},
    };
    for (const Command& command : commands) {
        const auto boxes = BoxesOf(command.run);
        ASSERT_FALSE(boxes.empty()) << command.name;
        // The missing-picture report must be the last box, after any question such as open's
        // replace question. No modal dialog may remain open.
        EXPECT_EQ(boxes.back().text, missing) << command.name;
        EXPECT_EQ(boxes.back().flags, win::MB_OK | win::MB_ICONERROR) << command.name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << command.name;
        const LockPlaces after = Places();
        EXPECT_EQ(after.protection, before.protection) << command.name;
        EXPECT_EQ(after.polling, before.polling) << command.name;
        EXPECT_EQ(after.caption, before.caption) << command.name;
        EXPECT_EQ(after.menuImage, before.menuImage) << command.name;
        EXPECT_EQ(after.pictureKey, before.pictureKey) << command.name;
        EXPECT_EQ(CurrentFile()->FFileName, u"reading.docx") << command.name;
    }
    ExpectViewInPanel("after the refused commands");
}

TEST_F(DocumentStateTest, AFileInTheWorkingFolderIsRefusedAndKept) {
    TFrmMain& window = Window();
    const fs::path inside = word::testing::MakeDocx(programFolder_->File("file/mine.docx"),
                                                    "d.add_paragraph('''Mine alone''')\n");
    // The bytes are kept so the test can show afterward that the refused open neither cleared nor
    // changed the file.
    const std::string bytes = word::testing::ReadBytes(inside);
    // Named through a path that leads there another way round.
    const fs::path roundabout = programFolder_->File("Expand/../file/./mine.docx");

    // The roundabout path must still be recognised as pointing into the working folder.
    const auto boxes = BoxesOf([&] { Open(roundabout); });

    ASSERT_EQ(boxes.size(), 2u);  // the replace question, then the refusal
    EXPECT_EQ(boxes[1].text,
              u"“mine.docx”位于程序的工作文件夹中，打开文档时该文件夹会被清空。\n"
              u"请先把它复制到其他文件夹，再从那里打开。");
    EXPECT_EQ(boxes[1].caption, u"zudu");
    EXPECT_EQ(word::testing::ReadBytes(inside), bytes);
    // After the refusal the sample is current again, unlocked in every place, with its timers
    // running.
    EXPECT_EQ(CurrentFile()->FFileName, u"Test_Lorvan.doc");
    EXPECT_TRUE(DocumentHasText());
    ExpectAgreeing(false, "after the refusal");
    EXPECT_TRUE(window.Timer1->isActive());
    EXPECT_TRUE(window.Timer3->isActive());
    EXPECT_TRUE(window.cmb_Lan->isEnabled());

    // Copied out, the same file opens.
    const fs::path outside = scratch_.File("mine.docx");
    // The same bytes, copied to the scratch folder, open normally and end locked.
    fs::copy_file(inside, outside);
    Open(outside);
    EXPECT_EQ(CurrentFile()->FFileName, u"mine.docx");
    ExpectAgreeing(true, "opened from outside");
}

// With the engine plug-ins in place, so that only what is missing speaks.
class StartWithoutItsFilesTest : public LookupWindowTest {};

// A working folder removed before the window starts is not reported. The folder is made again,
// with the sample copied into it.
TEST_F(StartWithoutItsFilesTest, AMissingWorkingFolderIsMadeAgain) {
    fs::remove_all(programFolder_->File("file"));
    EXPECT_TRUE(BoxesOf([&] { Window(); }).empty());
    EXPECT_TRUE(fs::exists(programFolder_->File("file/Test_Lorvan.doc")));
    ASSERT_TRUE(InWordMode());
    EXPECT_TRUE(DocumentHasText());
}

TEST_F(StartWithoutItsFilesTest, WhatCannotBeFoundOrMadeIsNamedOnce) {
    struct Case {
        const char* name;
        std::function<void(const TempProgramFolder&)> damage;
        std::u16string message;
    };
    // Gives the UTF-16 full path of a file in the temporary program folder, in the form the error
    // messages quote it.
    const auto path = [this](const char* name) {
        return text::FromUtf8(programFolder_->File(name).string());
    };
    const Case cases[] = {
        {"no sample",
         [](const TempProgramFolder& folder) { fs::remove(folder.File("Test_Lorvan.doc")); },
         u"找不到示例文档“" + path("Test_Lorvan.doc") + u"”。"},
        {"a file in the working folder's place",
         [](const TempProgramFolder& folder) {
             fs::remove_all(folder.File("file"));
             // A plain file named file stands where the folder should be, so the folder cannot be
             // made.
             folder.WriteFile("file", "not a folder");
         },
         u"无法建立工作文件夹“" + path("file") + u"”。"},
    };
    // Each case damages the folder, starts the window, and expects exactly one error box while the
    // window still shows.
    for (const Case& test : cases) {
        test.damage(*programFolder_);
        const auto boxes = BoxesOf([&] { Window(); });
        ASSERT_EQ(boxes.size(), 1u) << test.name;
        EXPECT_EQ(boxes[0].text, test.message) << test.name;
        EXPECT_EQ(boxes[0].flags, win::MB_OK | win::MB_ICONERROR) << test.name;
        EXPECT_TRUE(window_->isVisible()) << test.name;
        // The window is closed and the CurrentDocument global is freed here, so the next case
        // builds a fresh window.
        window_->FormClose();
        window_.reset();
        delete CurrentDocument;
        CurrentDocument = nullptr;
        // The next case starts from a whole folder.
        fs::remove_all(programFolder_->File("file"));
        fs::create_directory(programFolder_->File("file"));
        // The sample is copied back, overwriting any copy that remains, because the first case
        // removed it.
        fs::copy_file(BuiltProgramFolder() / "Test_Lorvan.doc",
                      programFolder_->File("Test_Lorvan.doc"),
                      fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace zudu::testing
