// The look-up worker: order of steps and notifications, the switches of "config.ini", errors in a
// step, and stopping a worker of an older query.

#include "lookup/post_thread.h"

#include <gtest/gtest.h>

#include "foundation/shared_state.h"
#include "lookup/web_result.h"
#include "platform/text/code_page.h"
#include "tests/lookup/support/engine_program_folder.h"
#include "tests/lookup/support/recording_window.h"
#include "tests/platform/net/support/local_http_server.h"
#include "tests/support/recording_message_box.h"

namespace zudu {
namespace {

using testing::EngineProgramFolder;
using testing::RecordingWindow;
using Kinds = std::vector<std::int32_t>;
using Labels = std::vector<std::u16string>;

constexpr auto kRunBound = std::chrono::seconds(20);

// Every engine answers, every dictionary has a sense, the corpus has a hit.
const char* const kAnsweringEngines =
    "[TransGoogle]\nanswer=google {query}\nsense=n.|1|baidu sense||k\n"
    "[TransBaidu]\nanswer=baidu {query}\nsense=n.|1|baidu sense||k\n"
    "[TransYoudao]\nanswer=youdao {query}\n"
    "[TransWlzg]\nanswer=wlzg {query}\n"
    "[TransYahoo]\nanswer=\n"
    "[TransVesk]\nqiye=企业语料|src|tar|\nsense=n.|1|vesk sense||k\n"
    "[TransHaici]\nsense=n.|1|haici sense||k\n"
    "[TransWenguo]\nsense=n.|1|wenguo sense||k\n";

class PostThreadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::ResetLookupState();
        folder_.SetBehaviour(kAnsweringEngines);
    }
    void TearDown() override { testing::ResetLookupState(); }

    std::shared_ptr<PostThread> MakeWorker(const std::u16string& text,
                                           RecordingWindow* window = nullptr) {
        auto worker = PostThread::Create();
        worker->SetLabel(u"谷歌翻译");
        worker->SetSrcLcid(1033);
        worker->SetTarLcid(2052);
        worker->SetText(text);
        worker->SetExtra(u"1");
        worker->FWindow = window ? window : &window_;
        worker->LoadSettings();
        return worker;
    }

    // Runs a look-up to its end.
    void Run(const std::u16string& text) {
        auto worker = MakeWorker(text);
        worker->Resume();
        ASSERT_TRUE(worker->WaitFor(kRunBound));
    }

    EngineProgramFolder folder_;
    RecordingWindow window_;
    testing::RecordingMessageBoxes boxes_;
};

TEST_F(PostThreadTest, EverythingOnWithASessionNotifiesEveryStep) {
    SessionId = u"sid";
    Run(u"word");
    EXPECT_EQ(window_.Kinds(), (Kinds{0, 0, 0, 0, 2, 1, 1, 1, 1, 1, 1, 3}));
    EXPECT_EQ(window_.Labels(), (Labels{u"百度词典", u"Vesk词典", u"海词词典", u"文国词典",
                                        u"文国词典", u"企业语料", u"谷歌翻译", u"百度翻译",
                                        u"有道翻译", u"网络中国翻译", u"雅虎翻译", u"雅虎翻译"}));
    for (std::uint32_t message : window_.Messages())
        EXPECT_EQ(message, 34u);
    for (const auto& notification : window_.Notifications())
        EXPECT_TRUE(notification.Arrived);
}

TEST_F(PostThreadTest, EachNotificationSeesTheResultOfItsStep) {
    SessionId = u"sid";
    Run(u"word");
    const auto notifications = window_.Notifications();
    ASSERT_EQ(notifications.size(), 12u);
    const std::u16string senses[] = {u"baidu sense", u"vesk sense", u"haici sense",
                                     u"wenguo sense"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(notifications[i].MeanSecs.size(), 1u) << i;
        EXPECT_EQ(notifications[i].MeanSecs[0].Senses[0].SenseText, senses[i]);
    }
    EXPECT_EQ(notifications[5].QiyeResults.size(), 1u);
    const std::u16string answers[] = {u"google word", u"baidu word", u"youdao word", u"wlzg word"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(notifications[6 + i].WebTranResults.size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(notifications[6 + i].WebTranResults.back().Translation, answers[i]);
    }
    // The Yahoo engine gave no address: nothing new.
    EXPECT_EQ(notifications[10].WebTranResults.size(), 4u);
}

TEST_F(PostThreadTest, NineteenCharactersAreLookedUpTwentyAreNot) {
    const std::u16string nineteen(19, u'x');
    Run(nineteen);
    EXPECT_EQ(folder_.Calls("TransHaici", "look_up").size(), 1u);
    EXPECT_EQ(folder_.Calls("TransBaidu", "look_up").size(), 1u);

    RecordingWindow longWindow;
    auto worker = MakeWorker(std::u16string(20, u'x'), &longWindow);
    worker->Resume();
    ASSERT_TRUE(worker->WaitFor(kRunBound));
    // No dictionary was asked again, yet every switched-on dictionary was notified.
    EXPECT_EQ(folder_.Calls("TransHaici", "look_up").size(), 1u);
    EXPECT_EQ(folder_.Calls("TransBaidu", "look_up").size(), 1u);
    EXPECT_EQ(longWindow.Kinds(), (Kinds{0, 0, 0, 0, 2, 1, 1, 1, 1, 1, 3}));
    // Twenty units, not twenty characters: a surrogate pair counts twice.
    RecordingWindow pairWindow;
    std::u16string withPair(18, u'x');
    withPair += u"\U0001F600";
    auto pairWorker = MakeWorker(withPair, &pairWindow);
    pairWorker->Resume();
    ASSERT_TRUE(pairWorker->WaitFor(kRunBound));
    EXPECT_EQ(folder_.Calls("TransHaici", "look_up").size(), 1u);
}

TEST_F(PostThreadTest, WithEveryDictionaryOffTheFirstNotificationIsTwoWithTheCreatorsLabel) {
    folder_.SetConfig("[Dict]\nbaidu=0\nqelvor=0\nhaici=0\nwenguo=0\n");
    Run(u"word");
    const auto labels = window_.Labels();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(window_.Kinds().front(), 2);
    EXPECT_EQ(labels.front(), u"谷歌翻译");
}

TEST_F(PostThreadTest, WithoutASessionTheCorpusStepDoesNotRun) {
    Run(u"word");
    EXPECT_EQ(window_.Kinds(), (Kinds{0, 0, 0, 0, 2, 1, 1, 1, 1, 1, 3}));
    EXPECT_TRUE(folder_.Calls("TransVesk", "translate").empty());
}

struct SwitchCase {
    const char* config;
    Kinds kinds;
};

TEST_F(PostThreadTest, SwitchesOfConfigIni) {
    const SwitchCase cases[] = {
        // No sections at all, and the sections present but empty: everything runs.
        {"", {0, 0, 0, 0, 2, 1, 1, 1, 1, 1, 1, 3}},
        {"[Dict]\n[Translate]\n", {0, 0, 0, 0, 2, 1, 1, 1, 1, 1, 1, 3}},
        // 0 switches off; the word False is no number and leaves the switch on.
        {"[Translate]\ngoogle=0\n", {0, 0, 0, 0, 2, 1, 1, 1, 1, 1, 3}},
        {"[Translate]\ngoogle=False\n", {0, 0, 0, 0, 2, 1, 1, 1, 1, 1, 1, 3}},
        // Any other number is on; names match without regard to case.
        {"[TRANSLATE]\nGOOGLE=0\nbaidu=2\n", {0, 0, 0, 0, 2, 1, 1, 1, 1, 1, 3}},
        {"[Dict]\nbaidu=0\nqelvor=0\n[Translate]\nqiye=0\n", {0, 0, 2, 1, 1, 1, 1, 1, 3}},
        // Every engine off but Wlzg: the worker still runs it.
        {"[Translate]\ngoogle=0\nbaidu=0\nyoudao=0\nyahoo=0\nqiye=0\n", {0, 0, 0, 0, 2, 1, 3}},
    };
    SessionId = u"sid";
    for (const SwitchCase& c : cases) {
        folder_.SetConfig(c.config);
        RecordingWindow window;
        auto worker = MakeWorker(u"word", &window);
        worker->Resume();
        ASSERT_TRUE(worker->WaitFor(kRunBound));
        EXPECT_EQ(window.Kinds(), c.kinds) << c.config;
    }
}

TEST_F(PostThreadTest, WlzgIsTheOnlyEngineLeft) {
    folder_.SetConfig("[Translate]\ngoogle=0\nbaidu=0\nyoudao=0\nyahoo=0\nqiye=0\n");
    SessionId = u"sid";
    Run(u"word");
    const auto labels = window_.Labels();
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels[5], u"网络中国翻译");
    ASSERT_EQ(WebTranResults.size(), 1u);
    EXPECT_EQ(WebTranResults[0].Engine, u"TransWlzg");
}

TEST_F(PostThreadTest, FailingStepIsSkippedAndTheNextRuns) {
    // Of two settings of one key, the fake engine takes the first.
    folder_.SetBehaviour("[TransBaidu]\nfail=5:busy\n" + std::string(kAnsweringEngines));
    Run(u"word");
    // The Baidu dictionary and the Baidu translation both fail: no notification for either.
    EXPECT_EQ(window_.Kinds(), (Kinds{0, 0, 0, 2, 1, 1, 1, 1, 3}));
    EXPECT_EQ(window_.Labels(),
              (Labels{u"Vesk词典", u"海词词典", u"文国词典", u"文国词典", u"谷歌翻译", u"有道翻译",
                      u"网络中国翻译", u"雅虎翻译", u"雅虎翻译"}));
}

TEST_F(PostThreadTest, MissingLibraryIsReportedOnceAndItsStepStillNotifies) {
    std::filesystem::remove(folder_.File("TransHaici.so"));
    std::filesystem::remove(folder_.File("TransYoudao.so"));
    Run(u"word");
    EXPECT_EQ(window_.Kinds(), (Kinds{0, 0, 0, 0, 2, 1, 1, 1, 1, 1, 3}));
    // The missing dictionary's notification brings none of the Vesk dictionary's senses.
    EXPECT_TRUE(window_.Notifications()[2].MeanSecs.empty());
    Run(u"word");
    std::vector<std::u16string> texts;
    for (const auto& box : boxes_.Shown())
        texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"loading Dll file error!",
                                                  u"loading Dll file error!"}));
}

TEST_F(PostThreadTest, ErrorOutsideTheUsualKindEndsTheRunWithoutTheLastNotification) {
    folder_.SetBehaviour(std::string("[TransYahoo]\nanswer=http://page\n") + kAnsweringEngines);
    auto worker = MakeWorker(u"word");
    worker->FPageLoader = [](const std::string&) -> std::string { throw 42; };
    worker->Resume();
    ASSERT_TRUE(worker->WaitFor(kRunBound));
    EXPECT_EQ(window_.Kinds(), (Kinds{0, 0, 0, 0, 2, 1, 1, 1, 1}));
    EXPECT_TRUE(worker->Terminated());
}

TEST_F(PostThreadTest, YahooStepReadsThePageOfItsAddress) {
    testing::LocalHttpServer server;
    server.Server().Get("/result", [](const httplib::Request& request,
                                      httplib::Response& response) {
        response.set_content("<html><body><div id=\"other\">no</div><div id=\"result\">" +
                                 request.get_param_value("q") + " <b>翻译</b></div></body></html>",
                             "text/html; charset=utf-8");
    });
    server.Server().Get("/plain", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body>nothing here</body></html>", "text/html");
    });
    server.Start();
    folder_.SetBehaviour("[TransYahoo]\nanswer=" + server.BaseUrl() + "/result?q={query}\n" +
                         kAnsweringEngines);
    folder_.SetConfig(
        "[Translate]\ngoogle=0\nbaidu=0\nyoudao=0\nwlzg=0\n[Dict]\nbaidu=0\n"
        "qelvor=0\nhaici=0\nwenguo=0\n");

    // The main window's page fetch: the page's "result" text as 8-bit text.
    const PageLoader fetchWebPage = [](const std::string& address) {
        std::u16string text;
        ScrapeWebResult(address, text);
        return text::WideToSystemCodePage(text);
    };
    auto worker = MakeWorker(u"word");
    worker->FPageLoader = fetchWebPage;
    worker->Resume();
    ASSERT_TRUE(worker->WaitFor(kRunBound));
    ASSERT_EQ(WebTranResults.size(), 1u);
    EXPECT_EQ(WebTranResults[0].Engine, u"TransYahoo");
    EXPECT_EQ(WebTranResults[0].Translation, u"word 翻译");

    // A page without the element gives no record.
    testing::ResetLookupState();
    folder_.SetBehaviour("[TransYahoo]\nanswer=" + server.BaseUrl() + "/plain\n");
    RecordingWindow window;
    auto second = MakeWorker(u"word", &window);
    second->FPageLoader = fetchWebPage;
    second->Resume();
    ASSERT_TRUE(second->WaitFor(kRunBound));
    EXPECT_TRUE(WebTranResults.empty());
    EXPECT_EQ(window.Kinds(), (Kinds{2, 1, 3}));
}

TEST_F(PostThreadTest, StoppedWorkerChangesNothingAfterItsPluginCallReturns) {
    folder_.SetBehaviour(
        "[TransGoogle]\nanswer=old answer\nentered=google.entered\nhold_until=google.release\n" +
        std::string(kAnsweringEngines));
    RecordingWindow oldWindow;
    auto old = MakeWorker(u"old", &oldWindow);
    old->Resume();
    ASSERT_TRUE(folder_.WaitForFile("google.entered"));
    const std::size_t oldNotifications = oldWindow.Notifications().size();
    EXPECT_EQ(oldNotifications, 5u);  // the dictionaries and code 2

    // A new query: a new generation, the lists emptied, the old worker stopped.
    testing::ResetLookupState();
    old->Abandon();
    folder_.SetBehaviour(kAnsweringEngines);
    auto fresh = MakeWorker(u"new");
    fresh->Resume();
    ASSERT_TRUE(fresh->WaitFor(kRunBound));
    const TWebTranResultArr freshResults = WebTranResults;
    const std::u16string freshLabel = LookupResultText;
    const std::int32_t freshKind = LookupResultKind;

    folder_.Release("google.release");
    ASSERT_TRUE(old->WaitFor(kRunBound));
    EXPECT_EQ(oldWindow.Notifications().size(), oldNotifications);
    EXPECT_EQ(WebTranResults.size(), freshResults.size());
    for (const auto& record : WebTranResults)
        EXPECT_EQ(record.Query, u"new");
    EXPECT_EQ(LookupResultText, freshLabel);
    EXPECT_EQ(LookupResultKind, freshKind);
    // The old worker started no further step: only the fresh worker asked Baidu.
    EXPECT_EQ(folder_.Calls("TransBaidu", "translate").size(), 1u);
}

TEST_F(PostThreadTest, WorkerOfAnOlderGenerationWritesNothingEvenWhenNotStopped) {
    auto old = MakeWorker(u"old");
    BeginResultGeneration();
    old->Resume();
    ASSERT_TRUE(old->WaitFor(kRunBound));
    EXPECT_TRUE(window_.Notifications().empty());
    EXPECT_TRUE(WebTranResults.empty());
    EXPECT_TRUE(MeanSecs.empty());
}

TEST_F(PostThreadTest, QueryWithTabIsRecordedWithABlank) {
    Run(u"a\tb");
    ASSERT_FALSE(WebTranResults.empty());
    for (const auto& record : WebTranResults)
        EXPECT_EQ(record.Query, u"a b");
}

}  // namespace
}  // namespace zudu
