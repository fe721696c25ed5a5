// A whole look-up (the look-up worker) over the real online plug-ins, each against a fake of its
// service: every engine's answer arrives with its notification, and a failing service costs only
// its own answer.

#include <gtest/gtest.h>

#include "foundation/shared_state.h"
#include "lookup/post_thread.h"
#include "lookup/web_result.h"
#include "platform/text/code_page.h"
#include "tests/lookup/support/recording_window.h"
#include "tests/plugins/online/support/online_program_folder.h"
#include "tests/support/recording_message_box.h"

namespace zudu {
namespace {

using testing::FakeService;
using testing::RecordingWindow;

class LookupThroughPluginsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::ResetLookupState();
        testing::ServeGoogle(google_, testing::kGoogleKey);
        testing::ServeBaidu(baidu_, testing::kBaiduAppId, testing::kBaiduSecret);
        testing::ServeYoudao(youdao_, testing::kYoudaoAppKey, testing::kYoudaoSecret);
        testing::ServeLibreTranslate(libre_, testing::kLibreKey, testing::LibreLanguagesOld());
        testing::ServeYahooPages(yahoo_);
        for (FakeService* service : {&google_, &baidu_, &youdao_, &libre_, &yahoo_})
            service->Start();
        // The offline dictionaries are not in this folder: only Baidu's dictionary is asked.
        folder_.SetConfig(
            "[Dict]\nqelvor=0\nhaici=0\nwenguo=0\n"
            "[TransGoogle]\nUrl=" +
            google_.BaseUrl() + "/language/translate/v2\nKey=" + testing::kGoogleKey +
            "\n[TransBaidu]\nUrl=" + baidu_.BaseUrl() +
            "/api/trans/vip/translate\nAppId=" + testing::kBaiduAppId +
            "\nSecret=" + testing::kBaiduSecret + "\n[TransYoudao]\nUrl=" + youdao_.BaseUrl() +
            "/api\nAppKey=" + testing::kYoudaoAppKey + "\nAppSecret=" + testing::kYoudaoSecret +
            "\n[TransWlzg]\nUrl=" + libre_.BaseUrl() + "\nApiKey=" + testing::kLibreKey +
            "\nTimeout=4000\n[TransYahoo]\nUrl=" + yahoo_.BaseUrl() +
            "/page?text={text}&from={from}&to={to}\n");
    }
    void TearDown() override { testing::ResetLookupState(); }

    void Run(const std::u16string& text) {
        auto worker = PostThread::Create();
        worker->SetLabel(u"谷歌翻译");
        worker->SetSrcLcid(1033);
        worker->SetTarLcid(2052);
        worker->SetText(text);
        worker->SetExtra(u"1");
        worker->FWindow = &window_;
        worker->FPageLoader = [](const std::string& address) {
            std::u16string page;
            ScrapeWebResult(address, page);
            return text::WideToSystemCodePage(page);
        };
        worker->LoadSettings();
        worker->Resume();
        ASSERT_TRUE(worker->WaitFor(std::chrono::seconds(30)));
    }

    using EngineAnswers = std::vector<std::pair<std::u16string, std::u16string>>;

    // Engine -> answer, in the order of WebTranResults.
    static EngineAnswers Answers() {
        EngineAnswers answers;
        for (const auto& record : WebTranResults)
            answers.emplace_back(record.Engine, record.Translation);
        return answers;
    }

    testing::OnlineProgramFolder folder_;
    FakeService google_, baidu_, youdao_, libre_, yahoo_;
    RecordingWindow window_;
    testing::RecordingMessageBoxes boxes_;
};

TEST_F(LookupThroughPluginsTest, EveryEngineAnswersInItsStep) {
    Run(u"apple");

    EXPECT_EQ(window_.Kinds(), (std::vector<std::int32_t>{0, 2, 1, 1, 1, 1, 1, 3}));
    EXPECT_EQ(Answers(), (EngineAnswers{{u"TransGoogle", u"苹果"},
                                        {u"TransBaidu", u"苹果"},
                                        {u"TransYoudao", u"苹果"},
                                        {u"TransWlzg", u"苹果"},
                                        {u"TransYahoo", u"苹果"}}));
    ASSERT_EQ(MeanSecs.size(), 1u);
    EXPECT_EQ(MeanSecs[0].Senses[0].SenseText, u"苹果;苹果树;苹果公司");
    // Each notification sees its own step's answer.
    const auto notifications = window_.Notifications();
    EXPECT_EQ(notifications[2].WebTranResults.size(), 1u);
    EXPECT_EQ(notifications[6].WebTranResults.size(), 5u);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(LookupThroughPluginsTest, AFailingServiceCostsOnlyItsOwnAnswer) {
    google_.SetMode(testing::FakeMode::Unavailable);
    youdao_.SetMode(testing::FakeMode::Cut);
    Run(u"apple");

    EXPECT_EQ(window_.Kinds(), (std::vector<std::int32_t>{0, 2, 1, 1, 1, 1, 1, 3}));
    const EngineAnswers answers = Answers();
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_NE(answers[0].second.find(u"翻译时发生错误: 翻译服务器繁忙"), std::u16string::npos);
    EXPECT_EQ(answers[1].second, u"苹果");
    EXPECT_EQ(answers[2].second.rfind(u"翻译时发生错误: ", 0), 0u);
    EXPECT_EQ(answers[3].second, u"苹果");
}

}  // namespace
}  // namespace zudu
