// The timed translation of the full-text walk: the wait on the worker's event, the engine-error
// filter, and late answers that must not reach a later attempt.

#include "lookup/post_full.h"

#include <gtest/gtest.h>

#include "foundation/shared_state.h"
#include "lookup/post_thread.h"
#include "tests/lookup/support/engine_program_folder.h"
#include "tests/lookup/support/recording_window.h"
#include "tests/support/recording_message_box.h"

namespace zudu {
namespace {

using testing::EngineProgramFolder;

// Long enough that a test relying on an early return would hang visibly if it did not return.
constexpr std::chrono::milliseconds kLongWait{60000};
// Short enough that a test of the time-out does not sleep for the program's 10 s.
constexpr std::chrono::milliseconds kShortWait{50};

// The walk's own lists, where its timed tries leave their answers.
TWebTranResultArr& Answers() {
    return SharedResultLists(ResultChannel::FullText).WebTran;
}
TQiyeResultArr& Hits() {
    return SharedResultLists(ResultChannel::FullText).Qiye;
}

TWebTranResultRec Record(const std::u16string& translation) {
    return TWebTranResultRec{u"q", u"TransGoogle", translation};
}

class TimedTranslationTest : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        testing::ResetLookupState();
        Answers().clear();
        Hits().clear();
    }

    void Translate(TimedTranslator& translator, const std::u16string& engine,
                   const std::u16string& text = u"sentence") {
        translator.TranslateWithTimeout(engine, text, nullptr, nullptr, 1033, 2052);
    }

    EngineProgramFolder folder_;
    testing::RecordingMessageBoxes boxes_;
};

TEST_F(TimedTranslationTest, AnswerWithinTheWaitIsThereWhenTheCallReturns) {
    folder_.SetBehaviour("[TransGoogle]\nanswer=译文 {query}\n");
    TimedTranslator translator(kLongWait);
    Translate(translator, u"谷歌翻译");
    ASSERT_EQ(Answers().size(), 1u);
    EXPECT_EQ(Answers()[0].Translation, u"译文 sentence");
    EXPECT_EQ(Answers()[0].Engine, u"TransGoogle");
}

TEST_F(TimedTranslationTest, LateAnswerNeverReachesALaterAttempt) {
    folder_.SetBehaviour(
        "[TransBaidu]\nanswer=late\nentered=baidu.entered\nhold_until=baidu.release\n"
        "[TransGoogle]\nanswer=on time\n");
    {
        TimedTranslator translator(kShortWait);
        Translate(translator, u"百度翻译");
        // The wait ended by its time-out, with no new record.
        EXPECT_TRUE(Answers().empty());
        ASSERT_TRUE(folder_.WaitForFile("baidu.entered"));

        // The next attempt, while the first one's engine is still busy.
        Translate(translator, u"谷歌翻译");
        ASSERT_EQ(Answers().size(), 1u);

        folder_.Release("baidu.release");
    }  // the translator waits for its late worker here
    ASSERT_EQ(Answers().size(), 1u);
    EXPECT_EQ(Answers()[0].Translation, u"on time");
    EXPECT_EQ(folder_.Calls("TransBaidu", "destroy").size(), 1u);
}

TEST_F(TimedTranslationTest, EngineErrorAnswerEmptiesTheTranslations) {
    folder_.SetBehaviour("[TransGoogle]\nanswer=翻译时发生错误:timeout\n");
    Answers().push_back(Record(u"earlier"));
    TimedTranslator translator(kLongWait);
    Translate(translator, u"谷歌翻译");
    // The filter looks at the first record: an earlier one, so nothing is dropped.
    ASSERT_EQ(Answers().size(), 2u);

    Answers().clear();
    Answers().push_back(Record(u"x翻译时发生错误"));
    Answers().push_back(Record(u"fine"));
    Translate(translator, u"谷歌翻译");
    EXPECT_TRUE(Answers().empty());
}

TEST_F(TimedTranslationTest, CorpusAttemptReplacesHitsAndFiltersWhatWasThere) {
    folder_.SetBehaviour("[TransVesk]\nqiye=企业语料|source|target|\n");
    TQiyeResultRec old;
    old.Query = u"old";
    Hits().push_back(old);
    Answers().push_back(Record(u"kept"));
    TimedTranslator translator(kLongWait);
    Translate(translator, u"企业翻译");
    ASSERT_EQ(Hits().size(), 1u);
    EXPECT_EQ(Hits()[0].TarSentence, u"target");
    ASSERT_EQ(Answers().size(), 1u);

    Answers().front().Translation = u"翻译时发生错误";
    Translate(translator, u"企业翻译");
    EXPECT_TRUE(Answers().empty());
}

TEST_F(TimedTranslationTest, PageAnswerEngineGivesNothingAndReturnsAtOnce) {
    folder_.SetBehaviour("[TransYahoo]\nanswer=http://127.0.0.1:1/page\n");
    TimedTranslator translator(kLongWait);
    Translate(translator, u"雅虎翻译");
    EXPECT_TRUE(Answers().empty());
    EXPECT_EQ(folder_.Calls("TransYahoo", "translate").size(), 1u);
}

TEST_F(TimedTranslationTest, EngineFailureEndsTheAttemptByTheTimeOut) {
    folder_.SetBehaviour("[TransGoogle]\nfail=9:down\n");
    TimedTranslator translator(kShortWait);
    Translate(translator, u"谷歌翻译");
    EXPECT_TRUE(Answers().empty());
}

TEST_F(TimedTranslationTest, MissingLibraryIsReportedOnceAndReturns) {
    std::filesystem::remove(folder_.File("TransWlzg.so"));
    TimedTranslator translator(kLongWait);
    Translate(translator, u"网络中国");
    Translate(translator, u"网络中国");
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, u"loading Dll file error!");
    EXPECT_TRUE(Answers().empty());
}

// A look-up started before the walk goes on while the walk's tries come and go: the tries neither
// silence it nor take its answers, and it never fills the tries' lists.
TEST_F(TimedTranslationTest, ALookUpRunningDuringTheTriesKeepsItsResultsAndItsEnd) {
    folder_.SetBehaviour(
        "[TransGoogle]\nanswer=google {query}\nentered=google.entered\n"
        "hold_until=google.release\n"
        "[TransBaidu]\nanswer=baidu {query}\n");
    testing::RecordingWindow window;
    auto lookup = PostThread::Create();
    lookup->SetLabel(u"谷歌翻译");
    lookup->SetSrcLcid(1033);
    lookup->SetTarLcid(2052);
    lookup->SetText(u"word");
    lookup->FWindow = &window;
    lookup->LoadSettings();
    lookup->Resume();
    ASSERT_TRUE(folder_.WaitForFile("google.entered"));

    TimedTranslator translator(kLongWait);
    Translate(translator, u"百度翻译", u"sentence");
    Translate(translator, u"百度翻译", u"another sentence");
    ASSERT_EQ(Answers().size(), 2u);
    EXPECT_EQ(Answers()[0].Translation, u"baidu sentence");
    folder_.Release("google.release");

    ASSERT_TRUE(lookup->WaitFor(std::chrono::seconds(20)));
    ASSERT_FALSE(window.Kinds().empty());
    EXPECT_EQ(window.Kinds().back(), 3);
    const TWebTranResultArr lookupResults = ReadSharedResults([] { return WebTranResults; });
    ASSERT_FALSE(lookupResults.empty());
    for (const TWebTranResultRec& record : lookupResults)
        EXPECT_EQ(record.Query, u"word");
    EXPECT_EQ(lookupResults.front().Translation, u"google word");
    EXPECT_EQ(Answers().size(), 2u);
}

TEST(DoneEvent, StaysSignalled) {
    DoneEvent event;
    EXPECT_FALSE(event.WaitFor(std::chrono::milliseconds(1)));
    event.Signal();
    EXPECT_TRUE(event.WaitFor(std::chrono::milliseconds(0)));
    EXPECT_TRUE(event.WaitFor(std::chrono::milliseconds(0)));
    EXPECT_TRUE(event.Signalled());
}

}  // namespace
}  // namespace zudu
