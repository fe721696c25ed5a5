// Clicks on drawn answers: which annotation is written, replaced or left alone, and when a click
// is refused.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include "foundation/lab_table.h"
#include "foundation/shared_state.h"
#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/range.h"
#include "tests/ui/support/lookup_window_fixture.h"
#include "ui/main_window/current_document.h"
#include "ui/widgets/rich_view_edit.h"

namespace zudu::testing {
namespace {

class AnnotateClickTest : public LookupWindowTest {
  protected:
    // Draws answers for "bank" as the notifications of a look-up would.
    void DrawAnswers() {
        TFrmMain& window = Window();
        window.Me_Src->setPlainText(QStringLiteral("bank"));
        ReadSharedResults([] {
            CurrentQuery = u"bank";
            NowDicts.clear();
            MeanSecs = {{u"bank", u"n.", 1, {{u"河岸;银行:机构", u"", u"", u"K"}}}};
            WebTranResults = {{u"bank", u"TransGoogle", u"岸边的银行"},
                              {u"bank", u"TransBaidu", u"第一行\r第二行"}};
            LookupResultArrived = true;
        });
        window.ShowLookupResults(u"百度词典");
        window.ShowLookupResults(u"谷歌翻译");
    }
};

TEST_F(AnnotateClickTest, ASenseIsWrittenOnceAndReplacedByAnother) {
    OpenLockedDocument({"The bank is near. Another bank."});
    DrawAnswers();
    TFrmMain& window = Window();

    ClickLink(*window.rve_t, QStringLiteral("河岸"));
    const std::int32_t row = FindLabEntry(u"bank", true);
    ASSERT_NE(row, -1);
    const std::u16string once = DocumentText();
    EXPECT_NE(once.find(u"河岸"), std::u16string::npos) << text::ToUtf8(once);
    ClickLink(*window.rve_t, QStringLiteral("河岸"));
    EXPECT_EQ(DocumentText(), once);

    // A meaning with a colon replaces the first everywhere and is then recognised as written.
    ClickLink(*window.rve_t, QStringLiteral("银行:机构"));
    EXPECT_EQ(FindLabEntry(u"bank", true), row);
    EXPECT_EQ(ReadLabEntry(row, true), u"银行::机构");
    const std::u16string replaced = DocumentText();
    EXPECT_EQ(replaced.find(u"河岸"), std::u16string::npos) << text::ToUtf8(replaced);
    ClickLink(*window.rve_t, QStringLiteral("银行:机构"));
    EXPECT_EQ(DocumentText(), replaced);

    // The paragraph annotation of the same text lives in a row of its own.
    ClickLink(*window.rve_e, QStringLiteral("岸边的银行"));
    EXPECT_NE(FindLabEntry(u"bank", false), row);
    EXPECT_EQ(ReadLabEntry(FindLabEntry(u"bank", true), true), u"银行::机构");
    EXPECT_EQ(CurrentFile()->FWordApp->ActiveDocument().ProtectionType(), word::wdAllowOnlyReading);
}

TEST_F(AnnotateClickTest, ParagraphClicksAreRefusedAfterAFullTranslationAndForSeveralLines) {
    OpenLockedDocument({"The bank is near."});
    DrawAnswers();
    TFrmMain& window = Window();
    const std::u16string before = DocumentText();

    FullyTranslated = true;
    auto boxes = BoxesOf([&] { ClickLink(*window.rve_e, QStringLiteral("岸边的银行")); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"已经进行了全文翻译，不允许添加划词解释");
    EXPECT_EQ(boxes[0].caption, u"警告");
    // The dictionary pane still annotates.
    ClickLink(*window.rve_t, QStringLiteral("河岸"));
    EXPECT_NE(FindLabEntry(u"bank", true), -1);
    FullyTranslated = false;

    boxes = BoxesOf([&] { ClickLink(*window.rve_e, QStringLiteral("第一行")); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"只能标记一段内容");
    window.Me_Src->setPlainText(QStringLiteral("bank\nriver"));
    boxes = BoxesOf([&] { ClickLink(*window.rve_e, QStringLiteral("岸边的银行")); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"只能标记一段内容");
    EXPECT_EQ(FindLabEntry(u"bank", false), -1);
}

// Every kind of line break, whichever of the two texts holds it, refuses the paragraph click.
TEST_F(AnnotateClickTest, AnyLineBreakInTheTranslationOrTheQueryBoxRefusesTheParagraphClick) {
    OpenLockedDocument({"The bank is near."});
    TFrmMain& window = Window();
    const std::u16string before = DocumentText();
    for (const std::u16string lineBreak :
         {u"\r", u"\n", u"\r\n", u"\v", u"\f", u"\u0085", u"\u2028", u"\u2029"}) {
        for (const bool inQueryBox : {false, true}) {
            window.Me_Src->setPlainText(QStringLiteral("bank"));
            ReadSharedResults([&] {
                CurrentQuery = u"bank";
                NowDicts.clear();
                MeanSecs.clear();
                // Only the text under test holds the break, so that the refusal is its own.
                WebTranResults = {
                    {u"bank", u"TransGoogle",
                     inQueryBox ? u"岸边的银行" : u"岸边的银行" + lineBreak + u"河边"}};
                LookupResultArrived = true;
            });
            window.rve_e->Clear();
            window.ShowLookupResults(u"谷歌翻译");
            // QTextEdit gives every break of its text back as LF.
            if (inQueryBox)
                window.Me_Src->setPlainText(
                    QString::fromStdU16String(u"bank" + lineBreak + u"river"));
            else
                window.Me_Src->setPlainText(QStringLiteral("bank"));
            const auto boxes =
                BoxesOf([&] { ClickLink(*window.rve_e, QStringLiteral("岸边的银行")); });
            ASSERT_EQ(boxes.size(), 1u) << "break " << static_cast<int>(lineBreak[0])
                                        << (inQueryBox ? " in the query box" : " in the answer");
            EXPECT_EQ(boxes[0].text, u"只能标记一段内容");
        }
    }
    EXPECT_EQ(FindLabEntry(u"bank", false), -1);
    EXPECT_EQ(DocumentText(), before);
}

// The query box holds two lines when the look-up runs; cut back to one line, it names a single
// paragraph, but the engine's answer still has both lines and no paragraph annotation is written.
TEST_F(AnnotateClickTest, ATwoLineAnswerIsRefusedAfterTheQueryBoxIsCutToOneLine) {
    SetBehaviour("[TransGoogle]\nanswer=谷歌：{query}\n");
    OpenLockedDocument({"Middle text between repeats.", "After."});
    TFrmMain& window = Window();
    const std::u16string before = DocumentText();

    window.Me_Src->clear();
    QTest::keyClicks(window.Me_Src, "Middle text between repeats.");
    QTest::keyClick(window.Me_Src, Qt::Key_Return);
    QTest::keyClicks(window.Me_Src, "Second line");
    QTest::mouseClick(window.btn_search, Qt::LeftButton);
    ASSERT_TRUE(WaitForLookupEnd());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return PaneText(*window.rve_e).find("Second line") != std::string::npos;
    })) << PaneText(*window.rve_e);

    QTest::keyClick(window.Me_Src, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(window.Me_Src, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(window.Me_Src, Qt::Key_Backspace);
    QTest::keyClick(window.Me_Src, Qt::Key_Backspace);
    ASSERT_EQ(window.Me_Src->toPlainText(), QStringLiteral("Middle text between repeats."));
    SaveScreenshot("annotate_two_line_answer");

    const auto boxes =
        BoxesOf([&] { ClickLink(*window.rve_e, QStringLiteral("谷歌：Middle text")); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"只能标记一段内容");
    EXPECT_EQ(FindLabEntry(u"Middle text between repeats.", false), -1);
    EXPECT_EQ(DocumentText(), before);
}

TEST_F(AnnotateClickTest, AClickInAnUnlockedDocumentLeavesItUnlocked) {
    TFrmMain& window = Window();
    ASSERT_EQ(window.btn_lock->text(), QStringLiteral("锁定"));
    DrawAnswers();
    window.Me_Src->setPlainText(QStringLiteral(" Lorvane "));
    ClickLink(*window.rve_t, QStringLiteral("河岸"));
    EXPECT_NE(FindLabEntry(u"Lorvane", true), -1);
    EXPECT_EQ(CurrentFile()->FWordApp->ActiveDocument().ProtectionType(), word::wdNoProtection);
    EXPECT_EQ(window.btn_lock->text(), QStringLiteral("锁定"));
    EXPECT_FALSE(SelectionPolling);
    EXPECT_TRUE(window.Timer1->isActive());
}

}  // namespace
}  // namespace zudu::testing
