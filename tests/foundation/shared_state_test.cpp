/*
 * Tests the process-wide shared state. FindNowDict looks up a text by tag in the NowDicts pairs.
 * Result generations let a newer lookup or full-text walk refuse writes from workers of an older
 * one. A ResultScope pairs a channel with a generation: its Write runs the writer only while that
 * generation is current and reports whether it ran. ReadSharedResults runs a reader over the same
 * shared lists. The last tests cover the diagnostic line and the starting values of the globals.
 */
#include "foundation/shared_state.h"

#include <gtest/gtest.h>

#include <thread>

#include "foundation/result_scope.h"

namespace zudu {
namespace {

class FindNowDictTest : public ::testing::Test {
  protected:
    // NowDicts is global, so it is emptied after each test to keep pairs from leaking into the
    // next one.
    void TearDown() override { NowDicts.clear(); }
};

TEST_F(FindNowDictTest, EmptyListLeavesTheCallersTextAlone) {
    std::u16string text;
    // When no pair matches, the out-parameter keeps whatever it held before; it is not cleared.
    FindNowDict(u"TransGoogle", text);
    EXPECT_EQ(text, u"");

    std::u16string preset = u"unchanged";
    FindNowDict(u"TransGoogle", preset);
    EXPECT_EQ(preset, u"unchanged");
}

TEST_F(FindNowDictTest, FirstPairWithTheTagWins) {
    NowDicts = {{u"TransBaidu", u"bank"}, {u"企业语料1", u"first"}, {u"企业语料1", u"second"}};
    std::u16string text;
    FindNowDict(u"企业语料1", text);
    EXPECT_EQ(text, u"first");
}

TEST_F(FindNowDictTest, TagsCompareCaseSensitively) {
    NowDicts = {{u"TransGoogle", u"answer"}};
    std::u16string text;
    FindNowDict(u"transgoogle", text);
    EXPECT_EQ(text, u"");
}

TEST(ResultGenerationTest, WriterOfAnEarlierGenerationWritesNothing) {
    WebTranResults.clear();
    const ResultGeneration earlier = BeginResultGeneration();
    const ResultGeneration later = BeginResultGeneration();

    // Starting a later generation makes the earlier scope stale: Write returns false and never
    // runs the writer.
    EXPECT_FALSE(ResultScope(ResultChannel::Lookup, earlier).Write([] {
        WebTranResults.push_back({u"old", u"TransGoogle", u"stale"});
    }));
    EXPECT_TRUE(ResultScope(ResultChannel::Lookup, later).Write([] {
        WebTranResults.push_back({u"new", u"TransGoogle", u"fresh"});
    }));

    ASSERT_EQ(WebTranResults.size(), 1u);
    EXPECT_EQ(WebTranResults[0].Translation, u"fresh");
    WebTranResults.clear();
}

TEST(ResultGenerationTest, TheLookUpAndTheWalkHaveGenerationsAndListsOfTheirOwn) {
    // Lookup and FullText count generations separately. A new FullText generation leaves the
    // lookup scope current, and only a new Lookup generation makes it stale.
    const ResultScope lookup = ResultScope::Current(ResultChannel::Lookup);
    BeginResultGeneration(ResultChannel::FullText);
    EXPECT_TRUE(lookup.IsCurrent());

    const ResultScope walk = ResultScope::Current(ResultChannel::FullText);
    BeginResultGeneration(ResultChannel::Lookup);
    EXPECT_FALSE(lookup.IsCurrent());
    // The walk's writer receives the FullText lists, so its entry lands there and not in the
    // lookup's WebTranResults.
    ASSERT_TRUE(walk.Write([](const ResultLists& lists) {
        lists.WebTran.push_back({u"sentence", u"TransGoogle", u"walk"});
    }));
    EXPECT_TRUE(ReadSharedResults([] { return WebTranResults.empty(); }));
    EXPECT_EQ(SharedResultLists(ResultChannel::FullText).WebTran.size(), 1u);
    SharedResultLists(ResultChannel::FullText).WebTran.clear();
}

TEST(ResultGenerationTest, WriterRacingANewGenerationNeverWritesAfterIt) {
    // A worker keeps writing while the user-interface thread starts new generations; whatever it
    // wrote before the last new generation is emptied by that thread, and nothing may come after.
    QiyeResults.clear();
    const ResultGeneration first = BeginResultGeneration();
    std::thread worker([first] {
        for (int i = 0; i < 10000; ++i) {
            // Each write is accepted only while first is still current. Once next begins, every
            // later attempt must be refused.
            ResultScope(ResultChannel::Lookup, first).Write([] { QiyeResults.push_back({}); });
        }
    });
    const ResultGeneration next = BeginResultGeneration();
    // Emptying the lists after the new generation starts must leave them empty, because no write
    // of the first generation may land afterwards.
    ReadSharedResults([] { QiyeResults.clear(); });
    worker.join();
    EXPECT_EQ(CurrentResultGeneration(), next);
    EXPECT_TRUE(ReadSharedResults([] { return QiyeResults.empty(); }));
}

TEST(DiagnosticLineTest, KeepsTheLastLineWrittenAndMayBeWrittenUnderTheLock) {
    const ResultGeneration generation = BeginResultGeneration();
    ResultScope(ResultChannel::Lookup, generation).Write([] {
        // WriteDiagnosticLine is called from inside a Write writer, so it must not wait on the
        // lock the writer already holds.
        WriteDiagnosticLine(u"出错啦！[819]boom");
    });
    EXPECT_EQ(DiagnosticLine, u"出错啦！[819]boom");
}

// Relies on no earlier test in this binary having set these globals.
TEST(SharedStateTest, StartsZeroed) {
    EXPECT_EQ(CurrentDocument, nullptr);
    EXPECT_FALSE(FullyTranslated);
    EXPECT_TRUE(StatusUserText.empty());
    EXPECT_EQ(KeepAliveTicks, 0);
    EXPECT_EQ(SelectedFileId, 0);
}

}  // namespace
}  // namespace zudu
