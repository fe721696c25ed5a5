// The online translation plug-ins of the build, called through the program's engine bridge,
// against fakes of their services on 127.0.0.1 that check keys and signatures as the services do.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "foundation/shared_state.h"
#include "lookup/engine_bridge.h"
#include "platform/text/utf8.h"
#include "tests/lookup/support/recording_window.h"
#include "tests/plugins/online/support/engine_calls.h"
#include "tests/plugins/online/support/online_program_folder.h"
#include "tests/support/recording_message_box.h"

namespace zudu {
namespace {

using testing::FakeMode;
using testing::FakeService;
using testing::IsBusyAnswer;
using testing::IsErrorAnswer;

enum class Account { Good, Wrong, Missing };

constexpr const char* kWrongSecret = "wrongSecretValue99";

struct EngineCase {
    const char* library;
    const char* translatePath;  // where the fake receives translations
    std::function<void(FakeService&)> serve;
    // The engine's section of "config.ini" for a service at `baseUrl`.
    std::function<std::string(const std::string& baseUrl, Account account)> section;
    int servedDirections;  // of the program's 22
};

std::string Pick(Account account, const std::string& good) {
    return account == Account::Good ? good : account == Account::Wrong ? kWrongSecret : "";
}

const EngineCase kEngines[] = {
    {"TransGoogle", "/language/translate/v2",
     [](FakeService& service) { testing::ServeGoogle(service, testing::kGoogleKey); },
     [](const std::string& base, Account account) {
         return "[TransGoogle]\nUrl=" + base +
                "/language/translate/v2\nKey=" + Pick(account, testing::kGoogleKey) + "\n";
     },
     22},
    {"TransBaidu", "/api/trans/vip/translate",
     [](FakeService& service) {
         testing::ServeBaidu(service, testing::kBaiduAppId, testing::kBaiduSecret);
     },
     [](const std::string& base, Account account) {
         return "[TransBaidu]\nUrl=" + base +
                "/api/trans/vip/translate\nAppId=" + std::string(testing::kBaiduAppId) +
                "\nSecret=" + Pick(account, testing::kBaiduSecret) + "\n";
     },
     22},
    {"TransYoudao", "/api",
     [](FakeService& service) {
         testing::ServeYoudao(service, testing::kYoudaoAppKey, testing::kYoudaoSecret);
     },
     [](const std::string& base, Account account) {
         return "[TransYoudao]\nUrl=" + base +
                "/api\nAppKey=" + std::string(testing::kYoudaoAppKey) +
                "\nAppSecret=" + Pick(account, testing::kYoudaoSecret) + "\n";
     },
     22},
    {"TransWlzg", "/translate",
     [](FakeService& service) {
         testing::ServeLibreTranslate(service, testing::kLibreKey, testing::LibreLanguagesOld());
     },
     [](const std::string& base, Account account) {
         // The server's address is what a self-hosted engine cannot do without.
         return account == Account::Missing
                    ? std::string("[TransWlzg]\n")
                    : "[TransWlzg]\nUrl=" + base + "\nApiKey=" + Pick(account, testing::kLibreKey) +
                          "\n";
     },
     6},  // the fake's models: Chinese (both scripts) and Japanese with English
};

// The program's 22 directions.
std::vector<std::pair<std::int32_t, std::int32_t>> ProgramDirections() {
    std::vector<std::pair<std::int32_t, std::int32_t>> directions;
    for (std::int32_t other : {1033, 1049, 1041, 1042, 1036, 1031, 1028, 3082, 1040, 2070, 5121}) {
        directions.emplace_back(2052, other);
        directions.emplace_back(other, 2052);
    }
    return directions;
}

class OnlineEngineTest : public ::testing::TestWithParam<EngineCase> {
  protected:
    void SetUp() override {
        testing::ResetLookupState();
        GetParam().serve(service_);
        service_.Start();
        Configure(Account::Good);
    }
    void TearDown() override { testing::ResetLookupState(); }

    void Configure(Account account, const std::string& extra = "Timeout=4000\n") {
        folder_.SetConfig(GetParam().section(service_.BaseUrl(), account) + extra);
    }

    // The engine's answer to one translation, none when it gave no record.
    std::optional<std::u16string> Translate(const std::u16string& text, std::int32_t src = 1033,
                                            std::int32_t tar = 2052) {
        return testing::TranslateOnce(GetParam().library, text, src, tar);
    }

    std::size_t TranslateRequests() const {
        return service_.Requests(GetParam().translatePath).size();
    }

    testing::OnlineProgramFolder folder_;
    FakeService service_;
    testing::RecordingMessageBoxes boxes_;
};

TEST_P(OnlineEngineTest, TranslatesThroughTheService) {
    EXPECT_EQ(Translate(u"apple"), u"苹果");
    EXPECT_EQ(Translate(u"苹果", 2052, 1033), u"apple");
    EXPECT_EQ(TranslateRequests(), 2u);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_P(OnlineEngineTest, EveryDirectionItServesIsAcceptedByTheService) {
    int served = 0;
    for (const auto& [src, tar] : ProgramDirections()) {
        SCOPED_TRACE(std::to_string(src) + "->" + std::to_string(tar));
        const auto answer = Translate(u"good morning", src, tar);
        // A pair the engine does not serve is not sent; a server of the user's own that lacks
        // the direction is not asked either, and the answer says so.
        if (!answer || answer->find(u"的翻译模型") != std::u16string::npos)
            continue;
        ++served;
        EXPECT_FALSE(IsErrorAnswer(answer)) << text::ToUtf8(*answer);
    }
    EXPECT_EQ(served, GetParam().servedDirections);
    EXPECT_EQ(TranslateRequests(), static_cast<std::size_t>(served));
}

TEST_P(OnlineEngineTest, AWrongKeyGivesTheServicesErrorWithoutTheKey) {
    Configure(Account::Wrong);
    const auto answer = Translate(u"apple");
    ASSERT_TRUE(IsErrorAnswer(answer)) << (answer ? text::ToUtf8(*answer) : "no answer");
    EXPECT_EQ(answer->find(text::FromUtf8(kWrongSecret)), std::u16string::npos);
    EXPECT_FALSE(IsBusyAnswer(answer)) << text::ToUtf8(*answer);
    EXPECT_EQ(TranslateRequests(), 1u);
    // The log keeps the reason, whatever the pane makes of it.
    EXPECT_EQ(DiagnosticLine, text::FromUtf8(GetParam().library) + u": " + *answer);
}

TEST_P(OnlineEngineTest, AMissingKeyGivesTheErrorAtOnce) {
    Configure(Account::Missing);
    const auto answer = Translate(u"apple");
    ASSERT_TRUE(IsErrorAnswer(answer));
    EXPECT_NE(answer->find(u"config.ini"), std::u16string::npos);
    EXPECT_TRUE(service_.Requests().empty());
}

TEST_P(OnlineEngineTest, BusyServiceIsWaitedOutOnceWithinTheTimeout) {
    struct BusyCase {
        FakeMode mode;
        bool answered;
        std::size_t requests;
    };
    for (const BusyCase& busy :
         {BusyCase{FakeMode::BusyOnce, true, 2}, BusyCase{FakeMode::Busy, false, 2},
          BusyCase{FakeMode::BusyLong, false, 1}, BusyCase{FakeMode::Unavailable, false, 1}}) {
        SCOPED_TRACE(static_cast<int>(busy.mode));
        FakeService service;
        GetParam().serve(service);
        service.Start();
        service.SetMode(busy.mode);
        folder_.SetConfig(GetParam().section(service.BaseUrl(), Account::Good) + "Timeout=4000\n");
        const auto answer = Translate(u"apple");
        if (busy.answered) {
            EXPECT_EQ(answer, u"苹果");
        } else {
            ASSERT_TRUE(IsBusyAnswer(answer)) << (answer ? text::ToUtf8(*answer) : "no answer");
            EXPECT_EQ(DiagnosticLine, text::FromUtf8(GetParam().library) + u": " + *answer);
        }
        EXPECT_EQ(service.Requests(GetParam().translatePath).size(), busy.requests);
    }
}

TEST_P(OnlineEngineTest, ASlowOrCutAnswerIsAnErrorThatSaysWhich) {
    const std::pair<FakeMode, std::u16string> cases[] = {
        {FakeMode::Slow, u"翻译时发生错误: 翻译服务器超时未回答"},
        {FakeMode::Cut, u"翻译时发生错误: 翻译服务器的回答不完整: 连接在回答中途断开"}};
    for (const auto& [mode, error] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        service_.SetMode(mode);
        Configure(Account::Good, "Timeout=400\n");
        EXPECT_EQ(Translate(u"apple"), error);
    }
}

// A service that never ends its answer is cut off at the answer's bound, long before the
// time-out, with the error that says so.
TEST_P(OnlineEngineTest, AnEndlessAnswerIsCutOffWithAnError) {
    service_.SetMode(FakeMode::Endless);
    Configure(Account::Good, "Timeout=2000\n");
    const auto answer = Translate(u"apple");
    ASSERT_TRUE(IsErrorAnswer(answer)) << (answer ? text::ToUtf8(*answer) : "no answer");
    EXPECT_NE(answer->find(u"翻译服务器的回答超过 8 MB，已停止接收"), std::u16string::npos)
        << text::ToUtf8(*answer);
}

TEST_P(OnlineEngineTest, NoServiceIsAnError) {
    // A port where nothing listens: the fake's own, once it has stopped.
    std::string address;
    {
        FakeService gone;
        gone.Start();
        address = gone.BaseUrl();
    }
    folder_.SetConfig(GetParam().section(address, Account::Good));
    EXPECT_TRUE(IsErrorAnswer(Translate(u"apple")));
}

INSTANTIATE_TEST_SUITE_P(Engines, OnlineEngineTest, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param.library); });

}  // namespace
}  // namespace zudu
