// What each online service asks beyond a plain translation: Baidu's dictionary resource and its
// own busy code, Youdao's signature over long texts, the Google key kept out of the address, the
// language codes a LibreTranslate server lists, and Yahoo's page addresses.

#include <gtest/gtest.h>

#include "foundation/shared_state.h"
#include "lookup/engine_bridge.h"
#include "lookup/engine_library.h"
#include "lookup/setup_notices.h"
#include "lookup/trans_base.h"
#include "lookup/web_result.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"
#include "tests/lookup/support/recording_window.h"
#include "tests/plugins/online/support/engine_calls.h"
#include "tests/plugins/online/support/online_program_folder.h"
#include "tests/support/recording_message_box.h"

namespace zudu {
namespace {

using testing::FakeService;
using testing::IsBusyAnswer;
using testing::TranslateOnce;

class ServiceDetailsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::ResetLookupState();
        // As at the start of a run: no dictionary has been told to be not set up.
        ForgetAllNotSetUp();
    }
    void TearDown() override { testing::ResetLookupState(); }

    testing::OnlineProgramFolder folder_;
    FakeService service_;
    testing::RecordingMessageBoxes boxes_;
};

class BaiduTest : public ServiceDetailsTest {
  protected:
    void SetUp() override {
        ServiceDetailsTest::SetUp();
        testing::ServeBaidu(service_, testing::kBaiduAppId, testing::kBaiduSecret);
        service_.Start();
        Configure(testing::kBaiduSecret);
    }
    void Configure(const std::string& secret) {
        folder_.SetConfig("[TransBaidu]\nUrl=" + service_.BaseUrl() +
                          "/api/trans/vip/translate\nAppId=" + testing::kBaiduAppId +
                          "\nSecret=" + secret + "\n");
    }
    void LookUp(const std::u16string& text, std::int32_t src, std::int32_t tar) {
        testing::ResetLookupState();
        CallDictionaryEngine(u"TransBaidu", text, src, tar);
    }
};

TEST_F(BaiduTest, DictionarySensesOfAnEnglishAndAChineseWord) {
    LookUp(u"apple", 1033, 2052);
    ASSERT_EQ(MeanSecs.size(), 1u);
    EXPECT_EQ(MeanSecs[0].Query, u"apple");
    EXPECT_EQ(MeanSecs[0].PartOfSpeech, u"n.");
    EXPECT_EQ(MeanSecs[0].Number, 1);
    ASSERT_EQ(MeanSecs[0].Senses.size(), 1u);
    EXPECT_EQ(MeanSecs[0].Senses[0].SenseText, u"苹果;苹果树;苹果公司");
    EXPECT_EQ(MeanSecs[0].Senses[0].ExtraLine, u"英 [ˈæpl] 美 [ˈæpəl]");
    EXPECT_EQ(service_.Requests()[0].params.find("dict")->second, "0");

    LookUp(u"苹果", 2052, 1033);
    ASSERT_EQ(MeanSecs.size(), 1u);
    EXPECT_EQ(MeanSecs[0].PartOfSpeech, u"名");
    EXPECT_EQ(MeanSecs[0].Senses[0].SenseText, u"apple");
    EXPECT_EQ(MeanSecs[0].Senses[0].ExtraLine, u"[píng guǒ]");
}

TEST_F(BaiduTest, WordsWithoutDictionaryResourceGiveNoSenses) {
    LookUp(u"good morning", 1033, 2052);  // the service knows no entry
    EXPECT_TRUE(MeanSecs.empty());
    LookUp(u"りんご", 1041, 2052);  // the service has dictionaries only from English and Chinese
    EXPECT_TRUE(MeanSecs.empty());
    EXPECT_EQ(service_.Requests().size(), 1u);
}

TEST_F(BaiduTest, DictionaryErrorsAreShownInThePaneWithoutTheSecret) {
    Configure("wrongSecretValue99");
    LookUp(u"apple", 1033, 2052);
    // A section of its own: the heading says what went wrong, no sense can be clicked.
    ASSERT_EQ(MeanSecs.size(), 1u);
    EXPECT_EQ(MeanSecs[0].Query, u"apple");
    EXPECT_NE(MeanSecs[0].Number, 0);
    EXPECT_TRUE(MeanSecs[0].Senses.empty());
    const std::string message = text::ToUtf8(MeanSecs[0].PartOfSpeech);
    EXPECT_EQ(message.rfind("百度词典: ", 0), 0u) << message;
    EXPECT_NE(message.find("54001"), std::string::npos) << message;
    EXPECT_EQ(message.find("wrongSecretValue99"), std::string::npos);
}

// A fresh machine has no key: the dictionary says so once, in a box, and shows nothing in the
// pane; it speaks again when its settings change, or when it is without them after it worked.
TEST_F(BaiduTest, ADictionaryWithoutItsKeyIsToldOnceAndLeavesThePaneToTheAnswers) {
    const auto told = [this] {
        std::vector<std::u16string> texts;
        for (const win::MessageBoxRequest& box : boxes_.Shown())
            texts.push_back(box.text);
        return texts;
    };
    const std::u16string noAppId = u"百度词典: 未设置 \"config.ini\" [TransBaidu] AppId";
    const std::u16string noSecret = u"百度词典: 未设置 \"config.ini\" [TransBaidu] Secret";
    folder_.SetConfig("[TransBaidu]\nUrl=" + service_.BaseUrl() + "/api/trans/vip/translate\n");
    for (int lookUp = 0; lookUp < 3; ++lookUp) {
        LookUp(u"apple", 1033, 2052);
        EXPECT_TRUE(MeanSecs.empty());
        EXPECT_EQ(DiagnosticLine, u"TransBaidu: " + noAppId);
    }
    EXPECT_EQ(told(), std::vector<std::u16string>{noAppId});

    folder_.SetConfig("[TransBaidu]\nUrl=" + service_.BaseUrl() +
                      "/api/trans/vip/translate\nAppId=" + testing::kBaiduAppId + "\n");
    LookUp(u"apple", 1033, 2052);
    LookUp(u"apple", 1033, 2052);
    EXPECT_EQ(told(), (std::vector<std::u16string>{noAppId, noSecret}));

    Configure(testing::kBaiduSecret);
    LookUp(u"apple", 1033, 2052);
    EXPECT_EQ(MeanSecs.size(), 1u);
    folder_.SetConfig("[TransBaidu]\nUrl=" + service_.BaseUrl() + "/api/trans/vip/translate\n");
    LookUp(u"apple", 1033, 2052);
    EXPECT_EQ(told(), (std::vector<std::u16string>{noAppId, noSecret, noAppId}));
    EXPECT_EQ(service_.Requests().size(), 1u);
}

TEST_F(BaiduTest, AccessLimitIsABusyAnswer) {
    EXPECT_TRUE(IsBusyAnswer(TranslateOnce("TransBaidu", u"busy")));
}

TEST_F(ServiceDetailsTest, YoudaoErrorsSayWhatTheirCodeMeans) {
    testing::ServeYoudao(service_, testing::kYoudaoAppKey, testing::kYoudaoSecret);
    service_.Start();
    const std::pair<std::string, std::u16string> cases[] = {
        {"AppKey=someoneElsesKey\nAppSecret=" + std::string(testing::kYoudaoSecret),
         u"应用ID无效 (错误码 108)"},
        {"AppKey=" + std::string(testing::kYoudaoAppKey) + "\nAppSecret=wrongSecretValue99",
         u"签名检验失败 (错误码 202)"}};
    for (const auto& [account, meaning] : cases) {
        folder_.SetConfig("[TransYoudao]\nUrl=" + service_.BaseUrl() + "/api\n" + account + "\n");
        const auto answer = TranslateOnce("TransYoudao", u"apple");
        EXPECT_EQ(answer, u"翻译时发生错误: " + meaning);
        EXPECT_EQ(DiagnosticLine, u"TransYoudao: 翻译时发生错误: " + meaning);
    }
}

// The service refuses a salt it has seen (its error 207): the try after a busy answer is signed
// anew, with a salt and a time of its own.
TEST_F(ServiceDetailsTest, YoudaoSignsEveryTryAnew) {
    testing::ServeYoudao(service_, testing::kYoudaoAppKey, testing::kYoudaoSecret);
    service_.Start();
    service_.SetMode(testing::FakeMode::BusyOnce);
    folder_.SetConfig("[TransYoudao]\nUrl=" + service_.BaseUrl() +
                      "/api\nAppKey=" + testing::kYoudaoAppKey +
                      "\nAppSecret=" + testing::kYoudaoSecret + "\nTimeout=4000\n");
    EXPECT_EQ(TranslateOnce("TransYoudao", u"apple"), u"苹果");
    const auto tries = service_.Requests("/api");
    ASSERT_EQ(tries.size(), 2u);
    const auto field = [](const testing::ReceivedRequest& request, const char* name) {
        const auto found = request.params.find(name);
        return found == request.params.end() ? std::string() : found->second;
    };
    EXPECT_NE(field(tries[0], "salt"), field(tries[1], "salt"));
    EXPECT_NE(field(tries[0], "sign"), field(tries[1], "sign"));
    // The second try comes after the Retry-After second.
    EXPECT_LT(std::stoll(field(tries[0], "curtime")), std::stoll(field(tries[1], "curtime")));
}

TEST_F(ServiceDetailsTest, YoudaoSignsLongTextsWithTheirShortenedInput) {
    testing::ServeYoudao(service_, testing::kYoudaoAppKey, testing::kYoudaoSecret);
    service_.Start();
    folder_.SetConfig("[TransYoudao]\nUrl=" + service_.BaseUrl() + "/api\nAppKey=" +
                      testing::kYoudaoAppKey + "\nAppSecret=" + testing::kYoudaoSecret + "\n");
    // Exactly 20 characters, 21, and a long text with characters of three and four bytes.
    for (const std::u16string& text :
         {std::u16string(u"abcdefghijklmnopqrst"), std::u16string(u"abcdefghijklmnopqrstu"),
          std::u16string(u"这是一个很长的句子，里面有𠀀和😀，用来检查签名的输入规则是否正确。")}) {
        SCOPED_TRACE(text::ToUtf8(text));
        const auto answer = TranslateOnce("TransYoudao", text, 2052, 1033);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, u"[en] " + text);
    }
    EXPECT_TRUE(IsBusyAnswer(TranslateOnce("TransYoudao", u"busy")));
}

TEST_F(ServiceDetailsTest, GoogleKeyTravelsInAHeaderOnly) {
    testing::ServeGoogle(service_, testing::kGoogleKey);
    service_.Start();
    folder_.SetConfig("[TransGoogle]\nUrl=" + service_.BaseUrl() +
                      "/language/translate/v2\nKey=" + testing::kGoogleKey + "\n");
    EXPECT_EQ(TranslateOnce("TransGoogle", u"apple"), u"苹果");
    const auto request = service_.Requests().at(0);
    EXPECT_EQ(request.headers.find("X-Goog-Api-Key")->second, testing::kGoogleKey);
    EXPECT_EQ(request.body.find(testing::kGoogleKey), std::string::npos);
    EXPECT_EQ(request.params.count("key"), 0u);
}

TEST_F(ServiceDetailsTest, WlzgSendsTheCodesItsServerLists) {
    testing::ServeLibreTranslate(service_, "", testing::LibreLanguagesNew());
    service_.Start();
    folder_.SetConfig("[TransWlzg]\nUrl=" + service_.BaseUrl() + "/\n");
    EXPECT_EQ(TranslateOnce("TransWlzg", u"apple"), u"苹果");
    EXPECT_EQ(TranslateOnce("TransWlzg", u"apple", 1033, 1028), std::nullopt);  // not a direction
    EXPECT_EQ(TranslateOnce("TransWlzg", u"早", 2052, 1028), u"[zh-Hant] 早");
    // No Korean model on this server: nothing is sent, and the answer says why.
    EXPECT_EQ(TranslateOnce("TransWlzg", u"早", 2052, 1042),
              u"翻译时发生错误: 翻译服务器没有 zh → ko 的翻译模型");
    EXPECT_EQ(TranslateOnce("TransWlzg", u"Morgen", 1031, 2052),
              u"翻译时发生错误: 翻译服务器没有 de → zh 的翻译模型");
    const auto sent = service_.Requests("/translate");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].body.find(R"("target":"zh-Hans")"), std::string::npos) << sent[0].body;
    EXPECT_EQ(sent[0].body.find("api_key"), std::string::npos);
}

// An engine object may serve several directions one after another: a direction the server
// lacks says so for its own translation only.
TEST_F(ServiceDetailsTest, WlzgObjectAsksAgainForEachDirection) {
    testing::ServeLibreTranslate(service_, "", testing::LibreLanguagesNew());
    service_.Start();
    folder_.SetConfig("[TransWlzg]\nUrl=" + service_.BaseUrl() + "/\n");
    std::u16string name = u"TransWlzg";
    const auto* engineClass = ResolveEngineClass(LoadEngineDll(name));
    ASSERT_NE(engineClass, nullptr);
    const auto engine = TTransBase::Create(engineClass);
    ASSERT_NE(engine, nullptr);
    const auto translate = [&engine](const std::u16string& text, std::int32_t src,
                                     std::int32_t tar) {
        engine->FSrcLcid = src;
        engine->FTarLcid = tar;
        engine->FText = text;
        std::u16string answer;
        if (engine->SupportsPair(src, tar))
            engine->Translate(nullptr, EngineDatabase{}, answer);
        return answer;
    };
    EXPECT_EQ(translate(u"早", 2052, 1042), u"翻译时发生错误: 翻译服务器没有 zh → ko 的翻译模型");
    EXPECT_EQ(translate(u"apple", 1033, 2052), u"苹果");
    EXPECT_EQ(translate(u"早", 2052, 1028), u"[zh-Hant] 早");
}

TEST_F(ServiceDetailsTest, WlzgGivesUpAHungServerAfterOneTimeOut) {
    testing::ServeLibreTranslate(service_, "", testing::LibreLanguagesOld());
    service_.Start();
    service_.SetMode(testing::FakeMode::SlowSidePath);
    folder_.SetConfig("[TransWlzg]\nUrl=" + service_.BaseUrl() + "\nTimeout=300\n");
    // The language list used up the call's time: the translation is not asked for.
    const auto answer = TranslateOnce("TransWlzg", u"apple");
    EXPECT_TRUE(testing::IsErrorAnswer(answer)) << (answer ? text::ToUtf8(*answer) : "no answer");
    EXPECT_EQ(service_.Requests("/languages").size(), 1u);
    EXPECT_TRUE(service_.Requests("/translate").empty());
}

class YahooTest : public ServiceDetailsTest {
  protected:
    void SetUp() override {
        ServiceDetailsTest::SetUp();
        testing::ServeYahooPages(service_);
        service_.Start();
        folder_.SetConfig("[TransYahoo]\nUrl=" + service_.BaseUrl() +
                          "/page?text={text}&from={from}&to={to}\n");
    }
    // The main window's page fetch: the page's "result" text as 8-bit text.
    static std::string FetchWebPage(const std::string& address) {
        std::u16string text;
        ScrapeWebResult(address, text, ConfiguredScrapeTimeout());
        return text::WideToSystemCodePage(text);
    }
    // The address the engine answers with, as the page loader receives it.
    std::string AnswerAddress(const std::u16string& text, std::int32_t src, std::int32_t tar) {
        std::string address;
        TranslateOnce("TransYahoo", text, src, tar, [&address](const std::string& given) {
            address = given;
            return std::string();
        });
        return address;
    }
};

TEST_F(YahooTest, AnswersWithThePageOfTheTranslation) {
    EXPECT_EQ(AnswerAddress(u"a&b c/苹果", 1033, 2052),
              service_.BaseUrl() + "/page?text=a%26b%20c%2F%E8%8B%B9%E6%9E%9C&from=en&to=zh");
    EXPECT_EQ(TranslateOnce("TransYahoo", u"apple", 1033, 2052, FetchWebPage), u"苹果");
    EXPECT_EQ(TranslateOnce("TransYahoo", u"apple", 2052, 1028, FetchWebPage), u"[zt] apple");
}

TEST_F(YahooTest, APageThatFailsGivesTheOnlineEnginesErrorWithinTheConfiguredTimeOut) {
    folder_.SetConfig("[TransYahoo]\nUrl=" + service_.BaseUrl() +
                      "/page?text={text}&from={from}&to={to}\nTimeout=3000\n");
    const std::pair<testing::FakeMode, std::u16string> cases[] = {
        {testing::FakeMode::BusyOnce, u"苹果"},
        {testing::FakeMode::Busy, u"翻译时发生错误: 翻译服务器繁忙 HTTP/1.1 429 Too Many Requests"},
        {testing::FakeMode::Cut, u"翻译时发生错误: 翻译服务器的回答不完整: 连接在回答中途断开"}};
    for (const auto& [mode, answer] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        service_.SetMode(mode);
        EXPECT_EQ(TranslateOnce("TransYahoo", u"apple", 1033, 2052, FetchWebPage), answer);
    }
    // Retry-After once: two fetches for the page that was busy once, two for the busy one.
    EXPECT_EQ(service_.Requests("/page").size(), 5u);

    service_.SetMode(testing::FakeMode::Slow);
    folder_.SetConfig("[TransYahoo]\nUrl=" + service_.BaseUrl() +
                      "/page?text={text}&from={from}&to={to}\nTimeout=300\n");
    EXPECT_EQ(TranslateOnce("TransYahoo", u"apple", 1033, 2052, FetchWebPage),
              u"翻译时发生错误: 翻译服务器超时未回答");
}

TEST_F(YahooTest, ServesChineseWithEnglishAndBetweenItsScriptsOnly) {
    EXPECT_EQ(AnswerAddress(u"りんご", 1041, 2052), "");
    EXPECT_EQ(AnswerAddress(u"苹果", 2052, 1036), "");
    EXPECT_NE(AnswerAddress(u"苹果", 2052, 1033), "");
}

TEST_F(YahooTest, WithoutATemplateTheAnswerNamesTheSettingAndNothingIsFetched) {
    folder_.SetConfig("[TransYahoo]\n");
    const std::u16string missing = u"翻译时发生错误: 未设置 \"config.ini\" [TransYahoo] Url";
    bool fetched = false;
    EXPECT_EQ(TranslateOnce("TransYahoo", u"apple", 1033, 2052,
                            [&fetched](const std::string&) {
                                fetched = true;
                                return std::string();
                            }),
              missing);
    EXPECT_FALSE(fetched);
    // The full-text walk, which has no page loader, hears it too.
    EXPECT_EQ(TranslateOnce("TransYahoo", u"apple", 1033, 2052), missing);
    EXPECT_TRUE(service_.Requests().empty());
    EXPECT_TRUE(boxes_.Shown().empty());
}

}  // namespace
}  // namespace zudu
