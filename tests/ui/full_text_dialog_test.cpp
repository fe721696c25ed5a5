// The full-text command through the real window: its dialog, the walk with the fake engines,
// stopping it midway, a failing engine and a missing plug-in.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <chrono>
#include <functional>

#include "documents/file_convs_factory.h"
#include "foundation/shared_state.h"
#include "platform/text/utf8.h"
#include "platform/win/message_box.h"
#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/range.h"
#include "platform/word/selection.h"
#include "tests/ui/support/lookup_window_fixture.h"
#include "tests/ui/support/qt_environment.h"
#include "ui/dialogs/frm_process.h"
#include "ui/main_window/current_document.h"
#include "ui/widgets/qt_message_box.h"

namespace zudu::testing {
namespace {

namespace fs = std::filesystem;

// Runs the full-text command through the real main window with the translation engines set by
// SetBehaviour, and checks the dialog and the document.
class FullTextDialogTest : public LookupWindowTest {
  protected:
    // Runs the command; `drive` acts in the dialog once it is up.
    void RunCommand(const std::function<void(TFrmProcess&)>& drive) {
        bool driven = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TFrmProcess*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            driven = true;
            drive(*dialog);
        });
        Window().btn_TransAllClick();
        EXPECT_TRUE(driven);
    }

    // The idle dialog: every control enabled, the cancel button reading 退出 and no memo text.
    static void ExpectReady(TFrmProcess& dialog) {
        EXPECT_TRUE(dialog.btn_Trans->isEnabled());
        EXPECT_TRUE(dialog.cbx_Engine->isEnabled());
        EXPECT_TRUE(dialog.cmb_Lan->isEnabled());
        EXPECT_EQ(dialog.btn_cancel->text(), QStringLiteral("退出"));
        EXPECT_TRUE(dialog.btn_cancel->isEnabled());
        EXPECT_TRUE(dialog.lab_memo->text().isEmpty());
        EXPECT_TRUE(dialog.isVisible());
    }

    // After the command the document is protected for reading only, the lock button reads 解锁,
    // selection polling and Timer1 run again, and the selection is back at the start of the
    // document.
    void ExpectLockedAfterwards() {
        EXPECT_EQ(CurrentFile()->FWordApp->ActiveDocument().ProtectionType(),
                  word::wdAllowOnlyReading);
        EXPECT_EQ(Window().btn_lock->text(), QStringLiteral("解锁"));
        EXPECT_TRUE(SelectionPolling);
        EXPECT_TRUE(Window().Timer1->isActive());
        EXPECT_EQ(CurrentFile()->FWordApp->Selection().Start(), 0);
    }
};

TEST_F(FullTextDialogTest, ExitBeforeAnyWalkLeavesTheDocumentLocked) {
    TFrmMain& window = Window();
    ASSERT_EQ(window.btn_lock->text(), QStringLiteral("锁定"));
    // The language chosen in the window, index 3, must carry over to the dialog.
    window.cmb_Lan->setCurrentIndex(3);
    RunCommand([](TFrmProcess& dialog) {
        EXPECT_EQ(dialog.cmb_Lan->currentIndex(), 3);
        EXPECT_EQ(dialog.cbx_Engine->currentText(), QStringLiteral("谷歌翻译"));
        // Selection polling stays off while the dialog is open.
        EXPECT_FALSE(SelectionPolling);
        ExpectReady(dialog);
        QTest::mouseClick(dialog.btn_cancel, Qt::LeftButton);
    });
    ExpectLockedAfterwards();
}

TEST_F(FullTextDialogTest, AnEmptyDocumentOpensNoDialog) {
    // A document holding only a space counts as empty.
    OpenLockedDocument({" "});
    bool looked = false;
    bool opened = false;
    // The timer checks whether any modal widget is open; qWaitFor lets it run even when the
    // command returned without opening one.
    QTimer::singleShot(0, [&] {
        opened = QApplication::activeModalWidget() != nullptr;
        looked = true;
    });
    Window().btn_TransAllClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return looked; }));
    EXPECT_FALSE(opened);
}

TEST_F(FullTextDialogTest, TheWalkWritesBilingualSegmentsAndClosesTheDialog) {
    // Google's answer is "译文" followed by the query text.
    SetBehaviour("[TransGoogle]\nanswer=译文{query}\n");
    OpenLockedDocument({"The bank is near. It lends money."});
    RunCommand([](TFrmProcess& dialog) {
        QTest::mouseClick(dialog.btn_Trans, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    const std::u16string text = DocumentText();
    // Each sentence becomes a segment "{0>source<}engine{>target<0}"; the first source keeps its
    // trailing space, the last does not, and each target ends in a space.
    EXPECT_NE(text.find(u"{0>The bank is near. <}谷歌翻译{>译文The bank is near. <0}"),
              std::u16string::npos)
        << text::ToUtf8(text);
    EXPECT_NE(text.find(u"{0>It lends money.<}谷歌翻译{>译文It lends money. <0}"),
              std::u16string::npos);
    EXPECT_TRUE(FullyTranslated);
    ExpectLockedAfterwards();
}

TEST_F(FullTextDialogTest, StoppingMidwayKeepsTheDialogOpenForExit) {
    // Each engine call takes 100 ms, which leaves time to stop between sentences.
    SetBehaviour("[TransGoogle]\nanswer=译文\nsleep_ms=100\n");
    OpenLockedDocument({"One. Two. Three. Four. Five. Six. Seven. Eight."});
    std::vector<win::MessageBoxRequest> questions;
    RunCommand([&](TFrmProcess& dialog) {
        // Once the first sentence is asked for, the user stops; the walk goes on to its next
        // sentence boundary and comes back.
        QTimer stopper;
        bool asked = false;
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            // The stop waits until the first translate call is recorded.
            if (asked || EngineCalls("translate").empty())
                return;
            asked = true;
            // Cancel during the walk asks a yes/no question; after it the button is disabled and
            // the memo shows the stopping text.
            questions = BoxesOf([&] { QTest::mouseClick(dialog.btn_cancel, Qt::LeftButton); });
            EXPECT_EQ(dialog.btn_cancel->text(), QStringLiteral("退出"));
            EXPECT_FALSE(dialog.btn_cancel->isEnabled());
            EXPECT_EQ(dialog.lab_memo->text(), QStringLiteral("正在停止操作，请稍后......."));
        });
        stopper.start(10);
        // Returns only once the walk has stopped, so the dialog is idle again afterwards.
        QTest::mouseClick(dialog.btn_Trans, Qt::LeftButton);
        stopper.stop();
        ExpectReady(dialog);
        QTest::mouseClick(dialog.btn_cancel, Qt::LeftButton);
    });
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, u"您确认要停止全文翻译吗?");
    EXPECT_EQ(questions[0].caption, u"警告");
    EXPECT_EQ(questions[0].flags, win::MB_YESNO | win::MB_ICONQUESTION);
    const std::u16string text = DocumentText();
    // A segment was written before the stop, but none for the last sentence.
    EXPECT_NE(text.find(u"{>译文 <0}"), std::u16string::npos);
    EXPECT_EQ(text.find(u"Eight.<}"), std::u16string::npos) << text::ToUtf8(text);
    ExpectLockedAfterwards();
}

TEST_F(FullTextDialogTest, AFailingEngineIsReportedAndAnotherCanBeChosen) {
    // Google answers every try with nothing.
    SetBehaviour("[TransGoogle]\nanswer=\n[TransBaidu]\nanswer=百度译文\n");
    OpenLockedDocument({"The bank is near."});
    std::vector<win::MessageBoxRequest> boxes;
    RunCommand([&](TFrmProcess& dialog) {
        // The failing engine's boxes end with the warning; the dialog then waits for another
        // engine.
        boxes = BoxesOf([&] { QTest::mouseClick(dialog.btn_Trans, Qt::LeftButton); });
        ExpectReady(dialog);
        // The second run, with Baidu, finishes and closes the dialog.
        dialog.cbx_Engine->setCurrentText(QStringLiteral("百度翻译"));
        QTest::mouseClick(dialog.btn_Trans, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"处理失败！请更换翻译引擎继续翻译或直接退出。");
    EXPECT_EQ(boxes.back().caption, u"警告");
    EXPECT_EQ(boxes.back().flags, win::MB_ICONWARNING);
    EXPECT_NE(DocumentText().find(u"{0>The bank is near.<}百度翻译{>百度译文 <0}"),
              std::u16string::npos)
        << text::ToUtf8(DocumentText());
}

// A dialog shown on its own, with no current document, makes the walk fail at once.
TEST_F(FullTextDialogTest, AnErrorOfTheWalkLeavesTheDialogReadyToExit) {
    Window();
    TFrmProcess dialog;
    dialog.show();
    TFileConvsFactory* const document = CurrentDocument;
    CurrentDocument = nullptr;
    const auto boxes = BoxesOf([&] { QTest::mouseClick(dialog.btn_Trans, Qt::LeftButton); });
    // The document is put back, so the fixture can close it.
    CurrentDocument = document;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].flags, win::MB_OK | win::MB_ICONERROR);
    ExpectReady(dialog);
}

TEST_F(FullTextDialogTest, ClosingTheWindowDuringTheWalkStopsItThenCloses) {
    SetBehaviour("[TransGoogle]\nanswer=译文\nsleep_ms=50\n");
    OpenLockedDocument({"One. Two. Three. Four. Five. Six. Seven. Eight."});
    TFrmMain& window = Window();
    RunCommand([&](TFrmProcess& dialog) {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // One close is attempted after the first engine call; it is refused while the walk
            // runs, and the window closes itself later.
            if (!EngineCalls("translate").empty() && closer.isActive()) {
                closer.stop();
                EXPECT_FALSE(window.close());
            }
        });
        closer.start(10);
        QTest::mouseClick(dialog.btn_Trans, Qt::LeftButton);
    });
    EXPECT_FALSE(window.FClosing);
    // Within 5 s of the refused close, the window has stopped the walk and closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.FClosing; }, 5000));
    EXPECT_EQ(CurrentDocument, nullptr);
    // The working copy was saved with the segments written before the stop, then removed.
    EXPECT_TRUE(fs::is_empty(programFolder_->File("file")));
}

TEST_F(FullTextDialogTest, AMissingPlugInNeverHoldsTheWalkForItsMessage) {
    // The program's own message boxes: the plug-in's worker reports the missing library while the
    // walk waits for that worker. The engine is one that start-up does not load, so that the
    // library's one report in the run comes from the walk.
    fs::remove(programFolder_->File("TransWlzg.so"));
    OpenLockedDocument({"The bank is near."});
    // The real message boxes are shown, and the recording sink is restored at the end.
    const auto recorded = win::SetMessageBoxSink(nullptr);
    ui::InstallQtPlatform();
    QStringList modalTexts;
    QTimer answerer;
    // Every 20 ms the modal box in front, if any, is recorded and answered with its OK button.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            modalTexts << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answerer.start(20);

    // The clock starts before the command, so the measured walk includes opening the dialog.
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration walk{};
    bool informed = false;
    RunCommand([&](TFrmProcess& dialog) {
        // 网络中国 is the engine whose library was removed.
        dialog.cbx_Engine->setCurrentText(QStringLiteral("网络中国"));
        EXPECT_EQ(dialog.cbx_Engine->currentText(), QStringLiteral("网络中国"));
        QTest::mouseClick(dialog.btn_Trans, Qt::LeftButton);
        walk = std::chrono::steady_clock::now() - start;
        // A report box that is still open and not modal is closed here and counted as shown.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget);
                box != nullptr && box->text() == QStringLiteral("loading Dll file error!")) {
                informed = true;
                box->close();
            }
        }
        QTest::mouseClick(dialog.btn_cancel, Qt::LeftButton);
    });
    answerer.stop();
    win::SetMessageBoxSink(recorded);

    EXPECT_TRUE(
        modalTexts.contains(QStringLiteral("处理失败！请更换翻译引擎继续翻译或直接退出。")));
    // The report is modal: it may have been answered already, with the walk's own box.
    EXPECT_TRUE(informed || modalTexts.contains(QStringLiteral("loading Dll file error!")));
    // A corpus try and three engine tries: any one of them waiting out its 10 s would show here.
    EXPECT_LT(walk, std::chrono::seconds(9));
}

// The program's real boxes on a desktop whose window manager decides focus and stacking.
class FullTextDialogDesktopTest : public FullTextDialogTest {};
// Registers the suite to run on its own desktop; the returned value is not read.
[[maybe_unused]] const bool kOnOwnDesktop = RunOnOwnDesktop("FullTextDialogDesktopTest");

TEST_F(FullTextDialogDesktopTest, AMissingPlugInsBoxIsAnsweredWhereItAppears) {
    fs::remove(programFolder_->File("TransWlzg.so"));
    OpenLockedDocument({"The bank is near."});
    const auto recorded = win::SetMessageBoxSink(nullptr);
    ui::InstallQtPlatform();
    const QString missing = QStringLiteral("loading Dll file error!");
    // Every box is answered as a user would: a click on its 确定 once it has the focus and the
    // screen shows it whole, in front of every other window. The click goes through the window
    // system, so a box that a modal window blocks stays open.
    QStringList answered;
    int stuckTicks = 0;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QList<QMessageBox*> open;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible())
                continue;
            open << box;
            // Boxes that lack the focus or are covered are skipped; only a box in front gets a
            // click.
            if (!box->isActiveWindow() || !ShowsOnScreen(*box))
                continue;
            stuckTicks = 0;
            if (box->text() == missing)
                box->screen()->grabWindow(0).save(QString::fromStdString(
                    std::string(ZUDU_TEST_BINARY_DIR) + "/missing_plugin_box.png"));
            answered << box->text();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            // The click goes to the window handle at the centre of the OK button, so it passes
            // through the window system as a user's click would.
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                              ok->mapTo(box, ok->rect().center()));
            // One box is answered per tick.
            return;
        }
        // Boxes that no click can reach would hold the walk for ever.
        if (!open.isEmpty() && ++stuckTicks > 200) {
            // 200 ticks of 50 ms make about 10 s with no reachable box.
            ADD_FAILURE() << "no box is in front to be answered: "
                          << open.front()->text().toStdString();
            for (QMessageBox* box : open)
                box->done(QMessageBox::Ok);
        }
    });
    answerer.start(50);

    RunCommand([&](TFrmProcess& dialog) {
        dialog.cbx_Engine->setCurrentText(QStringLiteral("网络中国"));
        QTest::mouseClick(dialog.btn_Trans, Qt::LeftButton);
        const auto openBoxes = [] {
            QList<QMessageBox*> open;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                    open << box;
            return open;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered.contains(missing); }, 10000))
            << "the plug-in's box was never in front to be answered";
        EXPECT_TRUE(QTest::qWaitFor([&] { return openBoxes().isEmpty(); }, 10000))
            << "a box is left that its 确定 does not close";
        // Boxes still open after the wait are closed, so the dialog can be left.
        for (QMessageBox* box : openBoxes())
            box->done(QMessageBox::Ok);
        // After the failure the dialog stays open for another engine or for exit.
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.btn_cancel, Qt::LeftButton);
    });
    answerer.stop();
    win::SetMessageBoxSink(recorded);
    EXPECT_TRUE(answered.contains(QStringLiteral("处理失败！请更换翻译引擎继续翻译或直接退出。")));
}

}  // namespace
}  // namespace zudu::testing
