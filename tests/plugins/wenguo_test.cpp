// TransWenguo against a real dictd on 127.0.0.1, with databases made by dictfmt: definitions as
// senses (numbered items or lines), words that need quoting, every database or the one a
// direction names, the error shown in the pane when the server is silent or lacks the database,
// and the one notice when there is no server.

#include <gtest/gtest.h>

#include <memory>

#include "lookup/setup_notices.h"
#include "lookup/trans_base.h"
#include "platform/text/utf8.h"
#include "plugins/wenguo/definition_senses.h"
#include "tests/lookup/support/recording_window.h"
#include "tests/plugins/support/local_dict_server.h"
#include "tests/plugins/support/plugin_program_folder.h"
#include "tests/support/recording_message_box.h"

namespace zudu {
namespace {

using testing::kChinese;
using testing::kEnglish;
using testing::SenseTexts;
using Texts = std::vector<std::u16string>;

class WenguoTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = new testing::LocalDictServer(
            {{"fd-eng-zho",
              "English-Chinese test",
              {{"cat", {"/kæt/", "猫", "家猫"}},
               {"ice cream", {"冰淇淋"}},
               {"say \"hi\"", {"打招呼"}},
               {"don't", {"不要"}},
               {"dot", {".a line that starts with a dot", "点"}}}},
             {"fd-zho-eng", "Chinese-English test", {{"猫", {"māo", "cat"}}}},
             {"wn",
              "WordNet test",
              {{"bank",
                {"n 1: a financial institution that accepts deposits and",
                 "     channels the money into lending activities",
                 "  2: sloping land (especially the slope beside a body of", "     water)",
                 "v 1: do business with a bank"}}}}});
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override { UseServer("127.0.0.1", server_->Port()); }
    void TearDown() override { testing::ResetLookupState(); }

    void UseServer(const std::string& host, std::uint16_t port, const std::string& more = "") {
        folder_.WriteFile("config.ini", "[Wenguo]\nhost=" + host +
                                            "\nport=" + std::to_string(port) + "\n" + more);
    }

    static PMeanSecArr LookUp(const std::u16string& text, std::int32_t src = kEnglish,
                              std::int32_t tar = kChinese) {
        return testing::LookUpWith(u"TransWenguo", text, src, tar);
    }

    // The error the pane shows: the heading of the answer's one section, which has no senses
    // to click.
    static std::u16string ErrorOf(const std::u16string& text) {
        const auto answer = LookUp(text);
        if (answer.size() != 1 || !answer[0].Senses.empty() || answer[0].Number == 0)
            return u"no error section";
        EXPECT_EQ(answer[0].Query, text);
        return answer[0].PartOfSpeech;
    }

    static testing::LocalDictServer* server_;
    testing::PluginProgramFolder folder_;
};

testing::LocalDictServer* WenguoTest::server_ = nullptr;

TEST_F(WenguoTest, DefinitionIsASectionOfItsLines) {
    const auto answer = LookUp(u"cat");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].Query, u"cat");
    EXPECT_EQ(answer[0].PartOfSpeech, u"cat  〔English-Chinese test〕");
    EXPECT_EQ(answer[0].Number, 3);
    EXPECT_EQ(SenseTexts(answer), (Texts{u"/kæt/", u"猫", u"家猫"}));
    EXPECT_EQ(answer[0].Senses[0].SenseKey, u"wenguo");
}

TEST_F(WenguoTest, WordsThatNeedQuotingAreFound) {
    const std::pair<std::u16string, std::u16string> cases[] = {{u"ice cream", u"冰淇淋"},
                                                               {u"say \"hi\"", u"打招呼"},
                                                               {u"don't", u"不要"},
                                                               {u" CAT\t", u"猫"},
                                                               {u"dot", u"点"}};
    for (const auto& [word, sense] : cases) {
        const auto senses = SenseTexts(LookUp(word));
        EXPECT_NE(std::find(senses.begin(), senses.end(), sense), senses.end())
            << text::ToUtf8(word);
    }
    EXPECT_EQ(SenseTexts(LookUp(u"dot")).front(), u".a line that starts with a dot");
}

TEST_F(WenguoTest, NumberedItemsAreTheSensesWithTheirWrappedLines) {
    const auto answer = LookUp(u"bank");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].PartOfSpeech, u"bank  〔WordNet test〕");
    EXPECT_EQ(SenseTexts(answer),
              (Texts{u"n 1: a financial institution that accepts deposits and channels the money "
                     u"into lending activities",
                     u"2: sloping land (especially the slope beside a body of water)",
                     u"v 1: do business with a bank"}));
    EXPECT_EQ(answer[0].Number, 3);
}

TEST_F(WenguoTest, EveryDatabaseIsAskedUnlessTheDirectionNamesOne) {
    EXPECT_EQ(SenseTexts(LookUp(u"猫", kChinese, kEnglish)), (Texts{u"māo", u"cat"}));
    EXPECT_EQ(SenseTexts(LookUp(u"猫")), (Texts{u"māo", u"cat"}));
    UseServer("127.0.0.1", server_->Port(), "eng-zho=fd-eng-zho\n");
    EXPECT_TRUE(LookUp(u"猫").empty());  // not an English headword
}

TEST_F(WenguoTest, SettingNamesTheDatabaseOfADirection) {
    UseServer("127.0.0.1", server_->Port(), "eng-zho=fd-zho-eng\n");
    EXPECT_EQ(SenseTexts(LookUp(u"猫")), (Texts{u"māo", u"cat"}));
}

TEST_F(WenguoTest, NoMatchGivesNothing) {
    EXPECT_TRUE(LookUp(u"zzzz").empty());
}

TEST_F(WenguoTest, ServerWithoutTheDatabaseIsAnError) {
    UseServer("127.0.0.1", server_->Port(), "eng-zho=fd-eng-xyz\n");
    EXPECT_NE(ErrorOf(u"cat").find(u"no such database"), std::u16string::npos);
}

// No DICT server where the settings point, as on a fresh machine: the dictionary is not set up.
// It says so once, in Chinese and in a box, and the pane gets nothing of it; another address that
// fails as well is told again.
TEST_F(WenguoTest, AbsentServerIsToldOnceAndLeavesThePaneToTheAnswers) {
    ForgetAllNotSetUp();
    testing::RecordingMessageBoxes boxes;
    const std::uint16_t first = testing::UnusedPort();
    std::uint16_t second = testing::UnusedPort();
    while (second == first)
        second = testing::UnusedPort();
    std::vector<std::u16string> expected;
    for (const std::uint16_t port : {first, second}) {
        UseServer("127.0.0.1", port);
        expected.push_back(u"文国词典: 未找到词典服务器 127.0.0.1:" +
                           text::FromUtf8(std::to_string(port)) +
                           u" (\"config.ini\" [Wenguo] host, port)");
        for (int lookUp = 0; lookUp < 2; ++lookUp)
            EXPECT_TRUE(LookUp(u"cat").empty());
    }
    std::vector<std::u16string> told;
    for (const win::MessageBoxRequest& box : boxes.Shown())
        told.push_back(box.text);
    EXPECT_EQ(told, expected);
}

TEST_F(WenguoTest, SilentServerIsAnErrorWithinTheTimeOut) {
    testing::SilentServer silent;
    UseServer("127.0.0.1", silent.Port(), "timeout=300\n");
    EXPECT_NE(ErrorOf(u"cat").find(u"no answer"), std::u16string::npos);
}

struct SensesCase {
    Texts Lines;
    Texts Senses;
};

class DefinitionSensesTest : public ::testing::TestWithParam<SensesCase> {};

TEST_P(DefinitionSensesTest, NumberedItemsTakeTheirWrappedLines) {
    EXPECT_EQ(wenguo::DefinitionSenses(GetParam().Lines), GetParam().Senses);
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, DefinitionSensesTest,
    ::testing::Values(
        // No numbers: a translation a line.
        SensesCase{{u"猫", u"家猫"}, {u"猫", u"家猫"}},
        // A preamble (part of speech) of its own, then "1." and "12)" items with their lines.
        SensesCase{{u"<n>", u"1. a place", u"for money", u"12) the shore"},
                   {u"<n>", u"1. a place for money", u"12) the shore"}},
        // Numbers that start no item: a decimal, a count, a number without its mark.
        SensesCase{{u"1. about", u"1.5 litres", u"2 cups", u"3"},
                   {u"1. about 1.5 litres 2 cups 3"}},
        SensesCase{{u"adj 1: near", u"2: intimate", u"adv 1: closely"},
                   {u"adj 1: near", u"2: intimate", u"adv 1: closely"}}));

// A server that sends a definition without end is cut off at the answer's bound, long before the
// time-out, with the error that says so.
TEST_F(WenguoTest, EndlessDefinitionIsCutOffWithAnError) {
    testing::EndlessDefinitionServer endless;
    UseServer("127.0.0.1", endless.Port(), "timeout=2000\n");
    const auto error = ErrorOf(u"cat");
    EXPECT_NE(error.find(u"文国词典查询失败"), std::u16string::npos) << text::ToUtf8(error);
    EXPECT_NE(error.find(u"larger than 8 MB"), std::u16string::npos) << text::ToUtf8(error);
}

}  // namespace
}  // namespace zudu
