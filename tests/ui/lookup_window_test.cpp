// Look-ups in the real window: the selection of the locked document, the query box and its
// button, the result panes filled by the workers of the fake engines, and clicks that annotate.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>

#include "documents/range_text.h"
#include "foundation/lab_table.h"
#include "foundation/shared_state.h"
#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "tests/platform/net/support/local_http_server.h"
#include "tests/support/beyond_code_page_936.h"
#include "tests/ui/support/lookup_window_fixture.h"
#include "ui/main_window/current_document.h"
#include "ui/widgets/rich_view_edit.h"

namespace zudu::testing {
namespace {

constexpr char kEngines[] =
    "[TransBaidu]\n"
    "sense=n.|1|银行;河岸,堤|(financial) bank|bank-n\n"
    "sense=v.|1|存款|to bank money|bank-v\n"
    "answer=百度：{query}\n"
    "[TransGoogle]\n"
    "answer=谷歌：{query}\n"
    "[TransYoudao]\n"
    "answer=有道：{query}\n"
    "[TransVesk]\n"
    "qiye=企业语料|The bank of the river.|河的岸边。|\n"
    "qiye=企业语料||银行业|banking\n";

// Waits until the selection polling (Timer1) has run once more, so that what it could read of the
// document since the call has been acted on. Its handler runs before the spy hears the tick.
bool WaitForPolling(TFrmMain& window) {
    QSignalSpy ticks(window.Timer1, &QTimer::timeout);
    return QTest::qWaitFor([&] { return ticks.count() >= 1; }, 5000);
}

TEST_F(LookupWindowTest, ASelectedWordFillsThePanesAndClicksAnnotateTheDocument) {
    SetBehaviour(kEngines);
    OpenLockedDocument({"The bank of the river is green.", "A bank lends money."});
    TFrmMain& window = Window();

    SelectInDocument(u"bank");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.rve_e->ItemCount() > 0; }, 10000));
    ASSERT_TRUE(WaitForLookupEnd());
    // The last answers reach the panes through the event queue.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return PaneText(*window.rve_e).find("有道：bank") != std::string::npos &&
               PaneText(*window.rve_t).find("存款") != std::string::npos;
    }));
    EXPECT_EQ(window.Me_Src->toPlainText(), QStringLiteral("bank"));

    // The dictionaries one after the other: Baidu's senses, then the kept Vesk dictionary's.
    const std::string dictionary = PaneText(*window.rve_t);
    EXPECT_EQ(
        dictionary.find("n.\r\n    1. 银行;河岸,堤\r\n    (financial) bank\r\nv.\r\n    1. 存款"),
        0u)
        << dictionary;
    // The corpus, then the engines in their fixed order, whatever order they answered in.
    const std::string translation = PaneText(*window.rve_e);
    std::vector<std::size_t> order;
    for (const char* part : {"企业语料结果", "原句:  The bank of the river.", "译句:  河的岸边。",
                             "日期: 2026-01-01", "术语原文:  banking", "谷歌翻译结果", "谷歌：bank",
                             "百度翻译结果", "百度：bank", "有道翻译结果", "有道：bank"}) {
        order.push_back(translation.find(part));
        EXPECT_NE(order.back(), std::string::npos) << part << "\n" << translation;
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << translation;
    SaveScreenshot("lookup_panes_filled");

    // A sense: every "bank" shaded with the note behind it; LabTable gets the row.
    ClickLink(*window.rve_t, QStringLiteral("河岸"));
    EXPECT_EQ(ReadLabEntry(FindLabEntry(u"bank", true), true), u"河岸");
    EXPECT_TRUE(window.Timer1->isActive());
    // A translation of the corpus: a paragraph annotation in a row of its own.
    ClickLink(*window.rve_e, QStringLiteral("河的岸边"));
    EXPECT_EQ(ReadLabEntry(FindLabEntry(u"bank", false), false), u"河的岸边。");
    SaveScreenshot("lookup_annotated");

    CurrentFile()->Save();
    const auto read = word::testing::ReadWithPythonDocx(programFolder_->File("file/reading.docx"));
    bool shadedWord = false, hiddenNote = false, translated = false;
    for (const auto& paragraph : read["paragraphs"]) {
        translated |= paragraph["text"].get<std::string>().find("河的岸边。") != std::string::npos;
        for (const auto& run : paragraph["runs"]) {
            const std::string text = run["text"];
            shadedWord |= text == "bank" && !run["fill"].is_null();
            hiddenNote |= text.find("河岸") != std::string::npos && run["hidden"] == true;
        }
    }
    EXPECT_TRUE(shadedWord) << read.dump();
    EXPECT_TRUE(hiddenNote) << read.dump();
    EXPECT_TRUE(translated) << read.dump();
    EXPECT_FALSE(read["protection"].is_null());
}

// Answers with characters that code page 936 cannot hold: the result page, the corpus hits and the
// senses are drawn with every character, and a click writes the note whole into the document and
// LabTable.
TEST_F(LookupWindowTest, AnswersKeepEveryCharacterFromThePanesToTheDocument) {
    const auto& texts = TextsBeyondCodePage936();
    LocalHttpServer pages;
    pages.Server().Get(
        R"(/page/(\w+))", [&texts](const httplib::Request& request, httplib::Response& response) {
            for (const auto& [name, beyond] : texts) {
                if (request.matches[1] == name) {
                    response.set_content("<html><body><div id=\"result\">页面：" +
                                             text::ToUtf8(beyond) + "</div></body></html>",
                                         "text/html; charset=utf-8");
                }
            }
        });
    pages.Start();
    std::vector<std::string> paragraphs;
    for (const auto& [name, beyond] : texts)
        paragraphs.push_back("Before " + text::ToUtf8(beyond) + " after.");
    OpenLockedDocument(paragraphs);
    TFrmMain& window = Window();

    for (const auto& [name, beyond] : texts) {
        SCOPED_TRACE(name);
        const std::string utf8 = text::ToUtf8(beyond);
        SetBehaviour("[TransYahoo]\nanswer=" + pages.BaseUrl() + "/page/" + name +
                     "\n[TransBaidu]\nsense=n.|1|义：" + utf8 +
                     "||key\n[TransVesk]\nqiye=企业语料|源：" + utf8 + "|译：" + utf8 + "|\n");
        window.Me_Src->setPlainText(QString::fromStdU16String(beyond));
        window.btn_searchClick();
        ASSERT_TRUE(WaitForLookupEnd());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return PaneText(*window.rve_e).find("页面：" + utf8) != std::string::npos &&
                   PaneText(*window.rve_t).find("义：" + utf8) != std::string::npos;
        })) << PaneText(*window.rve_e)
            << PaneText(*window.rve_t);
        const std::string translation = PaneText(*window.rve_e);
        EXPECT_NE(translation.find("原句:  源：" + utf8), std::string::npos) << translation;
        EXPECT_NE(translation.find("译句:  译：" + utf8), std::string::npos) << translation;
        if (name == std::string("Emoji"))
            SaveScreenshot("lookup_beyond_code_page");

        ClickLink(*window.rve_t, QString::fromStdU16String(u"义：" + beyond));
        EXPECT_NE(DocumentText().find(beyond + u"(义：" + beyond + u")"), std::u16string::npos)
            << text::ToUtf8(DocumentText());
        EXPECT_EQ(ReadLabEntry(FindLabEntry(beyond, true), true), u"义：" + beyond);
        ClickLink(*window.rve_e, QString::fromStdU16String(u"页面：" + beyond));
        EXPECT_NE(DocumentText().find(u"页面：" + beyond), std::u16string::npos)
            << text::ToUtf8(DocumentText());
        EXPECT_EQ(ReadLabEntry(FindLabEntry(beyond, false), false), u"页面：" + beyond);
    }
}

TEST_F(LookupWindowTest, ASentenceIsAskedWithoutTheHiddenNotesItCarries) {
    SetBehaviour(kEngines);
    OpenLockedDocument({"The bank opened early."});
    TFrmMain& window = Window();
    SelectInDocument(u"bank");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.rve_t->ItemCount() > 0; }, 10000));
    ASSERT_TRUE(WaitForLookupEnd());
    ClickLink(*window.rve_t, QStringLiteral("银行"));
    // The window now shows the note, and the sentence is selected with it.
    ASSERT_TRUE(CurrentFile()->FWordApp->ActiveWindow().View().ShowHiddenText());

    SelectInDocument(u"The bank(银行) opened early.");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.Me_Src->toPlainText() == "The bank opened early."; }, 5000))
        << window.Me_Src->toPlainText().toStdString();
    ASSERT_TRUE(WaitForLookupEnd());
    const std::vector<std::string> calls = EngineCalls("translate");
    ASSERT_FALSE(calls.empty());
    for (const std::string& call : calls)
        EXPECT_EQ(call.find("(银行)"), std::string::npos) << call;
    const std::string translation = PaneText(*window.rve_e);
    EXPECT_NE(translation.find("谷歌：The bank opened early."), std::string::npos) << translation;

    // The answer's click finds the sentence as it was asked, and writes the translation behind it.
    ClickLink(*window.rve_e, QStringLiteral("谷歌：The bank opened early."));
    EXPECT_EQ(TextWithHidden(CurrentFile()->FWordApp->ActiveDocument().Range()),
              u"The bank(银行) opened early.\r谷歌：The bank opened early.\r");
}

TEST_F(LookupWindowTest, AnOlderLookupNeverWritesIntoTheNewerOne) {
    // Google holds every call until released: the first look-up is still inside it when the
    // second starts.
    SetBehaviour(
        "[TransGoogle]\nanswer=谷歌：{query}\nhold_until=release\nentered=entered\n"
        "[TransBaidu]\nanswer=百度：{query}\n");
    OpenLockedDocument({"The river flows past the bank."});
    TFrmMain& window = Window();

    SelectInDocument(u"river");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::filesystem::exists(programFolder_->File("entered")); }, 10000));
    // The window still answers while a plug-in hangs.
    QTest::keyClicks(window.Me_Src, "ignored");
    window.Me_Src->setPlainText(QStringLiteral(" bank "));
    QTest::mouseClick(window.btn_search, Qt::LeftButton);
    EXPECT_EQ(window.Me_Src->toPlainText(), QStringLiteral("bank"));
    Release("release");
    ASSERT_TRUE(WaitForLookupEnd());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return PaneText(*window.rve_e).find("谷歌：bank") != std::string::npos; }));

    const std::string translation = PaneText(*window.rve_e);
    EXPECT_NE(translation.find("谷歌：bank"), std::string::npos) << translation;
    EXPECT_EQ(translation.find("river"), std::string::npos) << translation;
    for (const TNowDict& pair : NowDicts)
        EXPECT_EQ(pair.Text.find(u"river"), std::u16string::npos);
    // The button leaves the text polling saw last: selecting it again starts nothing new.
    EXPECT_EQ(window.FLastSelection, u"river");
}

TEST_F(LookupWindowTest, PollingStartsOneLookupPerNewSelection) {
    SetBehaviour("[TransGoogle]\nanswer=谷歌：{query}\n");
    OpenLockedDocument({"abc def abc"});
    TFrmMain& window = Window();
    const auto googleCalls = [this] { return EngineCalls("translate").size(); };

    SelectInDocument(u"abc");
    ASSERT_TRUE(WaitForLookupEnd());
    const std::size_t first = googleCalls();
    EXPECT_GE(first, 1u);
    // An insertion point, then the same text with a paragraph mark: nothing new.
    CurrentFile()->FWordApp->ActiveDocument().Range(1, 1).Select();
    ASSERT_TRUE(WaitForPolling(window));
    SelectInDocument(u"abc ");
    ASSERT_TRUE(WaitForPolling(window));
    EXPECT_EQ(googleCalls(), first);
    SelectInDocument(u"def");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Me_Src->toPlainText() == "def"; }, 5000));

    // Unlocked: polling reads nothing.
    window.btn_lockClick();
    SelectInDocument(u"abc def");
    ASSERT_TRUE(WaitForPolling(window));
    EXPECT_EQ(window.Me_Src->toPlainText(), QStringLiteral("def"));
}

TEST_F(LookupWindowTest, TheQueryBoxAndTheDirectionChooseWhatIsAsked) {
    SetBehaviour("[TransGoogle]\nanswer=谷歌：{query}\n");
    TFrmMain& window = Window();

    window.Me_Src->setPlainText(QStringLiteral(" \t\r\n "));
    QTest::mouseClick(window.btn_search, Qt::LeftButton);
    EXPECT_TRUE(LookupThreads.empty());

    window.cmb_Lan->setCurrentText(QStringLiteral("中->英"));
    window.Me_Src->clear();
    QTest::keyClicks(window.Me_Src, "  yinhang ");
    QTest::mouseClick(window.btn_search, Qt::LeftButton);
    ASSERT_TRUE(WaitForLookupEnd());
    const auto calls = EngineCalls("translate");
    ASSERT_FALSE(calls.empty());
    EXPECT_NE(calls.back().find("src=2052 tar=1033 text=yinhang"), std::string::npos)
        << calls.back();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return PaneText(*window.rve_e).find("谷歌：yinhang") != std::string::npos;
    })) << PaneText(*window.rve_e);
}

TEST_F(LookupWindowTest, SwitchedOffDictionariesAndEnginesAreReported) {
    struct Case {
        const char* config;
        const char* dictionaryText;
        const char* translationText;
        bool started;
    };
    const Case cases[] = {
        {"[Dict]\nbaidu=0\nqelvor=0\nhaici=0\nwenguo=0\n"
         "[Translate]\nbaidu=0\ngoogle=0\nyahoo=0\nWorldLingo=0\nxiamen=0\nqiye=0\nyoudao=0\n",
         "没有启用任何词典", "没有启用任何翻译引擎", false},
        {"[Dict]\nbaidu=0\nqelvor=0\nhaici=0\nwenguo=0\n", "没有启用任何词典", nullptr, true},
    };
    TFrmMain& window = Window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        programFolder_->WriteFile("config.ini", c.config);
        LookupThreads.clear();
        window.Me_Src->setPlainText(QStringLiteral("bank"));
        window.btn_searchClick();
        EXPECT_EQ(!LookupThreads.empty(), c.started);
        EXPECT_EQ(PaneText(*window.rve_t), c.dictionaryText);
        if (c.translationText != nullptr) {
            EXPECT_EQ(PaneText(*window.rve_e), c.translationText);
        }
        WaitForLookupEnd();
    }
}

// The item of the pane that shows exactly this text, -1 when none does.
int ItemShowing(const ui::RichViewEdit& pane, const std::u16string& text) {
    for (int item = 0; item < pane.ItemCount(); ++item)
        if (pane.GetItemText(item) == text)
            return item;
    return -1;
}

// A fresh machine: two dictionaries not set up and engines that fail. The dictionary pane starts
// with an answer, each dictionary that is not set up is told once in a box; a refused key and a
// missing setting are named in red, and only the busy service gets the busy line.
TEST_F(LookupWindowTest, FailuresSayWhyAndTheFirstThingShownIsAnAnswer) {
    const std::u16string noKey = u"百度词典: 未设置 \"config.ini\" [TransBaidu] AppId";
    const std::u16string noServer =
        u"文国词典: 未找到词典服务器 localhost:2628 (\"config.ini\" [Wenguo] host, port)";
    SetBehaviour(
        "[TransBaidu]\nfail=2:" + text::ToUtf8(noKey) +
        "\n[TransWenguo]\nfail=2:" + text::ToUtf8(noServer) +
        "\n[TransHaici]\nsense=n.|1|银行;河岸|[yín háng]|bank-n\n"
        "[TransGoogle]\nanswer=翻译时发生错误: 翻译服务器繁忙 HTTP/1.1 429 Too Many Requests\n"
        "[TransYoudao]\nanswer=翻译时发生错误: 应用ID无效 (错误码 108)\n"
        "[TransYahoo]\nanswer=翻译时发生错误: 未设置 \"config.ini\" [TransYahoo] Url\n");
    // The Baidu plug-in here fails its translations as well: only its dictionary is asked.
    programFolder_->WriteFile("config.ini", "[Translate]\nbaidu=0\n");
    TFrmMain& window = Window();
    const auto lookUp = [&] {
        window.Me_Src->setPlainText(QStringLiteral("bank"));
        window.btn_searchClick();
        ASSERT_TRUE(WaitForLookupEnd());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return PaneText(*window.rve_e).find("雅虎翻译结果") != std::string::npos; }));
    };

    std::vector<std::u16string> told;
    for (const win::MessageBoxRequest& box : BoxesOf(lookUp))
        told.push_back(box.text);
    EXPECT_EQ(told, (std::vector<std::u16string>{noKey, noServer}));
    SaveScreenshot("lookup_failures_say_why");
    EXPECT_TRUE(BoxesOf(lookUp).empty());

    const std::string dictionary = PaneText(*window.rve_t);
    EXPECT_EQ(dictionary, "n.\r\n    1. 银行;河岸\r\n    [yín háng]") << dictionary;
    const std::string translation = PaneText(*window.rve_e);
    for (const char* part :
         {"谷歌翻译结果\r\n服务器繁忙！请稍后再试。", "有道翻译结果\r\n应用ID无效 (错误码 108)",
          "雅虎翻译结果\r\n未设置 \"config.ini\" [TransYahoo] Url"})
        EXPECT_NE(translation.find(part), std::string::npos) << part << "\n" << translation;
    for (const std::u16string& reason :
         {std::u16string(u"应用ID无效 (错误码 108)"),
          std::u16string(u"未设置 \"config.ini\" [TransYahoo] Url")}) {
        const int item = ItemShowing(*window.rve_e, reason);
        ASSERT_GE(item, 0) << text::ToUtf8(reason);
        EXPECT_FALSE(window.rve_e->IsJumpItem(item));
        const QTextCursor shown = window.rve_e->document()->find(QString::fromStdU16String(reason));
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.charFormat().foreground().color(), QColor(Qt::red));
    }
    EXPECT_TRUE(NowDicts.empty() ||
                std::none_of(NowDicts.begin(), NowDicts.end(), [](const TNowDict& pair) {
                    return pair.Tag.rfind(u"Trans", 0) == 0;
                }));
}

TEST_F(LookupWindowTest, ClosingDuringALookupEndsCleanly) {
    SetBehaviour("[TransGoogle]\nanswer=谷歌：{query}\nhold_until=release\nentered=entered\n");
    TFrmMain& window = Window();
    window.Me_Src->setPlainText(QStringLiteral("bank"));
    window.btn_searchClick();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::filesystem::exists(programFolder_->File("entered")); }, 10000));
    const std::string before = PaneText(*window.rve_e);

    EXPECT_TRUE(window.close());
    Release("release");
    // The worker, told to stop, ends without reaching the window that has closed.
    ASSERT_TRUE(WaitForLookupEnd());
    EXPECT_EQ(PaneText(*window.rve_e), before);
    window_.reset();
}

}  // namespace
}  // namespace zudu::testing
