// What the result panes offer to click in the real window, after a real look-up: each sense
// writes its own meaning, an empty meaning and an engine's error write nothing, and a dictionary
// whose plug-in is missing neither repeats another's senses nor asks the user again and again.

#include <gtest/gtest.h>

#include <QTextEdit>
#include <QtTest/QTest>

#include "foundation/lab_table.h"
#include "foundation/shared_state.h"
#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/range.h"
#include "tests/support/temp_program_folder.h"
#include "tests/ui/support/lookup_window_fixture.h"
#include "ui/main_window/current_document.h"
#include "ui/widgets/rich_view_edit.h"

namespace zudu::testing {
namespace {

namespace fs = std::filesystem;

class ResultLinksWindowTest : public LookupWindowTest {
  protected:
    // Selects the word in the locked document and waits until its look-up has been drawn.
    void LookUp(const std::u16string& word) {
        SelectInDocument(word);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return Window().Me_Src->toPlainText().toStdU16String() == word &&
                       !LookupThreads.empty();
            },
            10000));
        ASSERT_TRUE(WaitForLookupEnd());
        QTest::qWait(50);
    }

    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

TEST_F(ResultLinksWindowTest, EachSenseWritesItsOwnMeaningAndAnEmptyOneWritesNothing) {
    // Both dictionaries key their senses alike; Baidu's first sense ends in an empty meaning.
    SetBehaviour(
        "[TransBaidu]\nsense=n.|1|银行;||k\n"
        "[TransVesk]\nsense=n.|1|河岸||k\n");
    programFolder_->WriteFile("config.ini", "[Dict]\nhaici=0\nwenguo=0\n[Translate]\nqiye=0\n");
    OpenLockedDocument({"The bank of the river is green."});
    TFrmMain& window = Window();
    LookUp(u"bank");
    const std::string dictionary = PaneText(*window.rve_t);
    ASSERT_NE(dictionary.find("银行;"), std::string::npos) << dictionary;
    ASSERT_NE(dictionary.find("河岸"), std::string::npos) << dictionary;
    SaveScreenshot("result_links_two_dictionaries");

    // The ";" after 银行 stands for no meaning.
    const std::u16string before = DocumentText();
    ClickLink(*window.rve_t, QStringLiteral(";"));
    EXPECT_EQ(FindLabEntry(u"bank", true), -1);
    EXPECT_EQ(DocumentText(), before);

    // The second dictionary's sense writes its own text, not the first one's.
    ClickLink(*window.rve_t, QStringLiteral("河岸"));
    EXPECT_EQ(ReadLabEntry(FindLabEntry(u"bank", true), true), u"河岸");
    EXPECT_NE(DocumentText().find(u"河岸"), std::u16string::npos);
    ClickLink(*window.rve_t, QStringLiteral("银行"));
    EXPECT_EQ(ReadLabEntry(FindLabEntry(u"bank", true), true), u"银行");
}

TEST_F(ResultLinksWindowTest, AMissingDictionaryIsReportedOnceAndRepeatsNoOtherSenses) {
    SetBehaviour("[TransBaidu]\nsense=n.|1|银行;河岸|(financial) bank|bank-n\n");
    fs::remove(programFolder_->File("TransVesk.so"));
    std::size_t reports = 0;
    const auto countReports = [&](const std::vector<win::MessageBoxRequest>& boxes) {
        for (const auto& box : boxes)
            reports += box.text.rfind(u"loading Dll file error", 0) == 0 ? 1 : 0;
    };
    countReports(BoxesOf([&] { Window(); }));
    OpenLockedDocument({"The bank of the river is green."});
    TFrmMain& window = Window();
    for (const char16_t* word : {u"bank", u"river"}) {
        countReports(BoxesOf([&] { LookUp(word); }));
        const std::string dictionary = PaneText(*window.rve_t);
        EXPECT_EQ(Count(dictionary, "(financial) bank"), 1u) << dictionary;
    }
    SaveScreenshot("result_links_missing_dictionary");
    EXPECT_EQ(reports, 1u);
}

TEST_F(ResultLinksWindowTest, AnEngineWithoutItsSettingSaysWhatIsMissingAndIsNoLink) {
    // The real online plug-ins, with the settings of a fresh program folder: no key, no address.
    for (const char* engine : {"TransGoogle", "TransWlzg"}) {
        fs::copy_file(BuiltProgramFolder() / (std::string(engine) + ".so"),
                      programFolder_->File(std::string(engine) + ".so"),
                      fs::copy_options::overwrite_existing);
    }
    programFolder_->WriteFile("config.ini",
                              "[Dict]\nbaidu=0\nqelvor=0\nhaici=0\nwenguo=0\n"
                              "[Translate]\nqiye=0\nbaidu=0\nyoudao=0\nyahoo=0\n"
                              "[TransGoogle]\nKey=\n[TransWlzg]\nUrl=\nApiKey=\n");
    OpenLockedDocument({"The bank of the river is green."});
    TFrmMain& window = Window();
    LookUp(u"bank");
    const std::string translation = PaneText(*window.rve_e);
    EXPECT_NE(translation.find("谷歌翻译结果\r\n未设置 \"config.ini\" [TransGoogle] Key"),
              std::string::npos)
        << translation;
    EXPECT_NE(translation.find("网络中国翻译\r\n未设置 \"config.ini\" [TransWlzg] Url"),
              std::string::npos)
        << translation;
    EXPECT_EQ(translation.find("服务器繁忙"), std::string::npos) << translation;
    for (int item = 0; item < window.rve_e->ItemCount(); ++item)
        EXPECT_FALSE(window.rve_e->IsJumpItem(item)) << PaneText(*window.rve_e);
    SaveScreenshot("result_links_engines_without_settings");

    const std::u16string before = DocumentText();
    ClickLink(*window.rve_e, QStringLiteral("TransWlzg"));
    EXPECT_EQ(FindLabEntry(u"bank", false), -1);
    EXPECT_EQ(DocumentText(), before);
}

}  // namespace
}  // namespace zudu::testing
