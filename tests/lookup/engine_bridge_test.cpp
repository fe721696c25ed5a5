// The engine bridge against real plug-in libraries (the fake engine under the real names) in a
// program folder of the test's own.

#include "lookup/engine_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "foundation/shared_state.h"
#include "lookup/engine_library.h"
#include "lookup/trans_base.h"
#include "platform/text/utf8.h"
#include "tests/lookup/support/engine_program_folder.h"
#include "tests/lookup/support/recording_window.h"
#include "tests/support/recording_message_box.h"

namespace zudu {
namespace {

using testing::EngineProgramFolder;

// Builds a corpus hit whose query is "old", so a test can tell whether a later call kept or
// replaced the hits already in QiyeResults.
TQiyeResultRec OldHit() {
    TQiyeResultRec hit;
    hit.Query = u"old";
    return hit;
}

// Builds a meaning section that carries only its query. Tests put one into MeanSecs beforehand to
// see whether a dictionary call empties or replaces the sections.
TMeanSec Section(const std::u16string& query) {
    TMeanSec section;
    section.Query = query;
    return section;
}

// Results, the session and the loaded library live in shared state, so every test starts and ends
// with that state reset. folder_ holds the fake engine libraries and their behaviour file, and
// boxes_ records message boxes instead of showing them.
class EngineBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::ResetLookupState(); }
    void TearDown() override { testing::ResetLookupState(); }

    // Keeps only the texts of the recorded boxes, so comparisons ignore their captions.
    static std::vector<std::u16string> Texts(const std::vector<win::MessageBoxRequest>& boxes) {
        std::vector<std::u16string> texts;
        for (const auto& box : boxes)
            texts.push_back(box.text);
        return texts;
    }

    EngineProgramFolder folder_;
    testing::RecordingMessageBoxes boxes_;
};

// LoadEngineDll takes the name by reference and rewrites a display name to its library name in the
// caller's own string. The loaded handle is also published in EngineLibrary.
TEST_F(EngineBridgeTest, LoadEngineDllMapsTheNameAndKeepsTheHandle) {
    std::u16string name = u"企业翻译";
    void* library = LoadEngineDll(name);
    EXPECT_EQ(name, u"TransVesk");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(EngineLibrary.load(), library);
    EXPECT_NE(ResolveEngineClass(library), nullptr);

    // Loading again gives the same library.
    std::u16string again = u"TransVesk";
    // Loading by the library name returns the handle that is already loaded and raises no message.
    EXPECT_EQ(LoadEngineDll(again), library);
    EXPECT_TRUE(boxes_.Shown().empty());
}

// A name with no library returns null and leaves EngineLibrary null. It shows exactly one box,
// with the fixed text and the program's caption.
TEST_F(EngineBridgeTest, LoadEngineDllOfAMissingLibraryShowsTheMessage) {
    std::u16string name = u"NoSuchEngine";
    EXPECT_EQ(LoadEngineDll(name), nullptr);
    EXPECT_EQ(EngineLibrary.load(), nullptr);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, u"loading Dll file error!");
    EXPECT_EQ(boxes_.Shown()[0].caption, u"zudu");
}

TEST_F(EngineBridgeTest, DisplayNamesLoadTheirLibraries) {
    // The behaviour text has one section per library. "answer" is what a translation returns, and
    // each "qiye" line is a corpus hit whose fields are split on '|'.
    folder_.SetBehaviour(
        "[TransWlzg]\nanswer=wlzg\n[TransVesk]\nqiye=企业语料|src|tar|\n[TransGoogle]\n"
        "answer=google\n");
    // Display names and library names both work. TransVesk's result goes to QiyeResults, which is
    // why three calls record only two web results.
    CallTranslateEngine(u"网络中国", u"word", 1033, 2052);
    CallTranslateEngine(u"TransGoogle", u"word", 1033, 2052);
    CallTranslateEngine(u"企业翻译", u"word", 1033, 2052);
    ASSERT_EQ(WebTranResults.size(), 2u);
    EXPECT_EQ(WebTranResults[0].Engine, u"TransWlzg");
    EXPECT_EQ(WebTranResults[1].Engine, u"TransGoogle");
    ASSERT_EQ(QiyeResults.size(), 1u);
    EXPECT_EQ(QiyeResults[0].TarSentence, u"tar");
    EXPECT_EQ(folder_.Calls("TransVesk", "translate").size(), 1u);
}

TEST_F(EngineBridgeTest, TranslationFillsTheEngineObjectAndRecordsTheAnswer) {
    // The answer keeps its blanks to show that only the query is trimmed, not the engine's reply.
    folder_.SetBehaviour("[TransGoogle]\nanswer= the answer \n");
    SessionId = u"sid-42";
    // The leading blanks and the trailing CR/LF are stripped, so both the record and the engine
    // see "hello".
    CallTranslateEngine(u"TransGoogle", u"  hello\r\n", 1033, 2052);

    ASSERT_EQ(WebTranResults.size(), 1u);
    EXPECT_EQ(WebTranResults[0].Query, u"hello");
    EXPECT_EQ(WebTranResults[0].Engine, u"TransGoogle");
    // Recorded as the engine gave it, blanks included.
    EXPECT_EQ(WebTranResults[0].Translation, u" the answer ");

    const auto translate = folder_.Calls("TransGoogle", "translate");
    ASSERT_EQ(translate.size(), 1u);
    // The recorded call lists the fields the bridge set on the engine object: the engine name, the
    // shared SessionId, the source and target values in argument order, and the trimmed text.
    EXPECT_EQ(translate[0],
              "TransGoogle translate 1 engine=TransGoogle session=sid-42 src=1033 tar=2052 "
              "text=hello");
    // One object per call, destroyed afterwards.
    EXPECT_EQ(folder_.Calls("TransGoogle", "create").size(), 1u);
    EXPECT_EQ(folder_.Calls("TransGoogle", "destroy").size(), 1u);
}

TEST_F(EngineBridgeTest, EngineSeesTheTrimmedQuery) {
    // "{query}" in an answer is replaced by the text the engine received, so "xa" proves the
    // engine saw "a" without its blanks.
    folder_.SetBehaviour("[TransGoogle]\nanswer=x{query}\n");
    CallTranslateEngine(u"TransGoogle", u" a ", 1033, 2052);
    ASSERT_EQ(WebTranResults.size(), 1u);
    EXPECT_EQ(WebTranResults[0].Translation, u"xa");
}

TEST_F(EngineBridgeTest, TabsBecomeBlanksAfterTrimming) {
    folder_.SetBehaviour("[TransGoogle]\nanswer=<{query}>\n");
    // Passing the text as the name matches no known library, so this call records nothing and only
    // the second call counts below.
    CallTranslateEngine(u" a\tb ", u" a\tb ", 1033, 2052);  // unknown name: no library
    CallTranslateEngine(u"TransGoogle", u" a\tb ", 1033, 2052);
    ASSERT_EQ(WebTranResults.size(), 1u);
    // Trimming first removes the outer blanks of " a\tb ", then the inner TAB becomes a blank.
    // That gives "a b" in both the record and the engine text.
    EXPECT_EQ(WebTranResults[0].Query, u"a b");
    EXPECT_EQ(WebTranResults[0].Translation, u"<a b>");
}

TEST_F(EngineBridgeTest, EngineTextEndsAtTheFirstNul) {
    folder_.SetBehaviour("[TransGoogle]\nanswer=[{query}]\n");
    // The recorded query keeps all five characters, but the text handed to the engine stops at the
    // NUL, so the answer comes back as "[ab]".
    CallTranslateEngine(u"TransGoogle", std::u16string(u"ab\0cd", 5), 1033, 2052);
    ASSERT_EQ(WebTranResults.size(), 1u);
    EXPECT_EQ(WebTranResults[0].Query, std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(WebTranResults[0].Translation, u"[ab]");
}

TEST_F(EngineBridgeTest, UsableAnswersOnly) {
    // Each case gives an engine answer and the translation expected in WebTranResults. Numeric
    // character references are decoded, and an empty expectation means the answer must not be
    // recorded at all.
    struct Case {
        std::string answer;
        std::u16string recorded;  // empty: nothing recorded
    } cases[] = {
        {"&#20013;&#25991;", u"中文"},
        {"it&#39;s", u""},
        {"value &#12345", u""},
        {"", u""},
        {"\t", u""},
        {"&#8220;ok&#8221;", u"\u201Cok\u201D"},
    };
    for (const Case& c : cases) {
        // Results accumulate across calls, so the state is reset for every case.
        testing::ResetLookupState();
        folder_.SetBehaviour("[TransGoogle]\nanswer=" + c.answer + "\n");
        CallTranslateEngine(u"TransGoogle", u"q", 1033, 2052);
        if (c.recorded.empty()) {
            EXPECT_TRUE(WebTranResults.empty()) << c.answer;
        } else {
            ASSERT_EQ(WebTranResults.size(), 1u) << c.answer;
            EXPECT_EQ(WebTranResults[0].Translation, c.recorded);
        }
    }
}

TEST_F(EngineBridgeTest, PairNotServedTranslatesNothing) {
    // "pairs" limits an engine to the listed source-target pairs. The calls below ask for the
    // reverse of the listed pair, so no engine is asked to translate.
    folder_.SetBehaviour(
        "[TransGoogle]\nanswer=yes\npairs=2052-1033\n[TransVesk]\nqiye=企业语料|s|t|\n"
        "pairs=2052-1033\n");
    QiyeResults.push_back(OldHit());
    CallTranslateEngine(u"TransGoogle", u"q", 1033, 2052);
    CallTranslateEngine(u"TransVesk", u"q", 1033, 2052);
    EXPECT_TRUE(WebTranResults.empty());
    // The corpus still replaces the hits, with its empty list.
    EXPECT_TRUE(QiyeResults.empty());
    EXPECT_TRUE(folder_.Calls("TransGoogle", "translate").empty());

    // Swapping the two values matches the listed pair, and the same engine now records one result.
    CallTranslateEngine(u"TransGoogle", u"q", 2052, 1033);
    EXPECT_EQ(WebTranResults.size(), 1u);
}

TEST_F(EngineBridgeTest, CorpusReplacesHitsAndLeavesTranslationsAlone) {
    // The corpus engine's "answer" is ignored. The second qiye line, "企业语料||| term", splits into
    // the kind, an empty source, an empty target and " term" as TermSrc, with its blank kept.
    folder_.SetBehaviour(
        "[TransVesk]\nanswer=ignored\nqiye=企业语料|source one|target one|\n"
        "qiye=企业语料||| term\n");
    // A web result from another engine, set beforehand, must survive the corpus call.
    WebTranResults.push_back(TWebTranResultRec{u"q", u"TransGoogle", u"kept"});
    QiyeResults.push_back(OldHit());
    CallTranslateEngine(u"TransVesk", u"q", 1033, 2052);
    // The two new hits replace OldHit rather than being appended after it.
    ASSERT_EQ(QiyeResults.size(), 2u);
    EXPECT_EQ(QiyeResults[0].Query, u"q");
    EXPECT_EQ(QiyeResults[0].Kind, u"企业语料");
    EXPECT_EQ(QiyeResults[0].SrcSentence, u"source one");
    EXPECT_EQ(QiyeResults[0].TarSentence, u"target one");
    EXPECT_EQ(QiyeResults[1].TermSrc, u" term");
    ASSERT_EQ(WebTranResults.size(), 1u);
    EXPECT_EQ(WebTranResults[0].Translation, u"kept");
}

TEST_F(EngineBridgeTest, AMissingLibraryIsReportedOnceInTheRun) {
    // Removing the library file makes TransHaici a missing library for the second half of the
    // test.
    std::filesystem::remove(folder_.File("TransHaici.so"));
    // Two translation calls and one dictionary call on the same missing name produce one box
    // between them.
    CallTranslateEngine(u"TransNowhere", u"q", 1033, 2052);
    CallTranslateEngine(u"TransNowhere", u"q", 1033, 2052);
    CallDictionaryEngine(u"TransNowhere", u"q", 1033, 2052);
    EXPECT_EQ(Texts(boxes_.Shown()), (std::vector<std::u16string>{u"loading Dll file error!"}));
    EXPECT_TRUE(WebTranResults.empty());

    // Another missing library is reported by itself.
    CallDictionaryEngine(u"TransHaici", u"q", 1033, 2052);
    CallDictionaryEngine(u"TransHaici", u"q", 1033, 2052);
    EXPECT_EQ(Texts(boxes_.Shown()), (std::vector<std::u16string>{u"loading Dll file error!",
                                                                  u"loading Dll file error!"}));
}

// The previous dictionary's senses would otherwise be drawn again under this dictionary's name.
TEST_F(EngineBridgeTest, ADictionaryThatCannotAnswerLeavesNoSensesBehind) {
    // This sets up three ways to fail: TransHaici has no file, TransNoClass has no engine class,
    // and TransVesk's class makes no object.
    folder_.InstallEngine("TransNoClass");
    folder_.SetBehaviour("[TransVesk]\nno_object=1\n");
    std::filesystem::remove(folder_.File("TransHaici.so"));
    for (const char16_t* library : {u"TransHaici", u"TransNoClass", u"TransVesk"}) {
        SCOPED_TRACE(text::ToUtf8(library));
        // MeanSecs is refilled before each library, so every call must empty it by itself.
        MeanSecs.assign(1, Section(u"q"));
        CallDictionaryEngine(library, u"q", 1033, 2052);
        EXPECT_TRUE(MeanSecs.empty());
    }
    // Since no object was made, the kept corpus dictionary object stays null.
    EXPECT_EQ(VeskDictionaryEngine, nullptr);
}

TEST_F(EngineBridgeTest, LibraryWithoutEngineClassDoesNothingQuietly) {
    // A library without the engine class is not an error: there is no box and no result.
    folder_.InstallEngine("TransNoClass");
    CallTranslateEngine(u"TransNoClass", u"q", 1033, 2052);
    CallDictionaryEngine(u"TransNoClass", u"q", 1033, 2052);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_TRUE(WebTranResults.empty());
}

TEST_F(EngineBridgeTest, EngineOfAnotherInterfaceVersionIsNotUsed) {
    // The engine reports interface version 99, and the bridge never creates an object from it.
    folder_.SetBehaviour("[TransGoogle]\nanswer=x\nabi_version=99\n");
    CallTranslateEngine(u"TransGoogle", u"q", 1033, 2052);
    EXPECT_TRUE(folder_.Calls("TransGoogle", "create").empty());
    EXPECT_TRUE(WebTranResults.empty());
}

TEST_F(EngineBridgeTest, ClassThatMakesNoObjectDoesNothing) {
    // The class exists but returns no object, so the call ends with no result and no box.
    folder_.SetBehaviour("[TransGoogle]\nanswer=x\nno_object=1\n");
    CallTranslateEngine(u"TransGoogle", u"q", 1033, 2052);
    EXPECT_TRUE(WebTranResults.empty());
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(EngineBridgeTest, SenseBeforeAnySectionIsIgnored) {
    // Sense lines read PartOfSpeech|Number|SenseText|ExtraLine|SenseKey. orphan_sense makes the
    // engine send a sense before any section; that sense is dropped, leaving one section with the
    // one real sense.
    folder_.SetBehaviour("[TransBaidu]\norphan_sense=1\nsense=n.|1|real||k\n");
    CallDictionaryEngine(u"TransBaidu", u"q", 1033, 2052);
    ASSERT_EQ(MeanSecs.size(), 1u);
    ASSERT_EQ(MeanSecs[0].Senses.size(), 1u);
    EXPECT_EQ(MeanSecs[0].Senses[0].SenseText, u"real");
}

TEST_F(EngineBridgeTest, EngineFailureBecomesAnErrorAndFreesTheObject) {
    // "fail=7:…" makes the engine fail with code 7 and that message.
    folder_.SetBehaviour("[TransBaidu]\nfail=7:服务不可用\n");
    try {
        CallTranslateEngine(u"TransBaidu", u"q", 1033, 2052);
        // Reaching this line means no EngineError was thrown.
        FAIL() << "no error";
    } catch (const EngineError& error) {
        EXPECT_EQ(error.Code(), 7);
        EXPECT_EQ(error.Message(), u"服务不可用");
        // what() gives the same message as narrow UTF-8 text, compared bytewise here.
        EXPECT_STREQ(error.what(), "服务不可用");
    }
    // The engine object is destroyed even though the call threw, and nothing was recorded.
    EXPECT_EQ(folder_.Calls("TransBaidu", "destroy").size(), 1u);
    EXPECT_TRUE(WebTranResults.empty());
}

TEST_F(EngineBridgeTest, FailureOfSupportsPairIsAnErrorToo) {
    // fail_pair makes the pair check itself fail, which throws just as a failed look-up does.
    folder_.SetBehaviour("[TransBaidu]\nfail_pair=3:bad pair\n");
    EXPECT_THROW(CallDictionaryEngine(u"TransBaidu", u"q", 1033, 2052), EngineError);
}

TEST_F(EngineBridgeTest, DictionaryReplacesTheSenses) {
    // Two sense lines yield two sections. "meaning;other" stays one sense, because fields are
    // split on '|' only.
    folder_.SetBehaviour(
        "[TransBaidu]\nsense=n.|1|meaning;other|below|key1\nsense=v.|0|verb||key2\n");
    // This old section must be gone afterwards, replaced by the engine's sections.
    MeanSecs.push_back(Section(u"old"));
    // The trailing TAB is trimmed like a blank, so the sections carry "word".
    CallDictionaryEngine(u"TransBaidu", u" word\t", 1033, 2052);
    ASSERT_EQ(MeanSecs.size(), 2u);
    EXPECT_EQ(MeanSecs[0].Query, u"word");
    EXPECT_EQ(MeanSecs[0].PartOfSpeech, u"n.");
    EXPECT_EQ(MeanSecs[0].Number, 1);
    ASSERT_EQ(MeanSecs[0].Senses.size(), 1u);
    EXPECT_EQ(MeanSecs[0].Senses[0].SenseText, u"meaning;other");
    EXPECT_EQ(MeanSecs[0].Senses[0].ExtraLine, u"below");
    EXPECT_EQ(MeanSecs[0].Senses[0].SenseKey, u"key1");
    // The second line's Number field "0" is read as 0.
    EXPECT_EQ(MeanSecs[1].Number, 0);

    // Dictionary objects get no engine name and no session.
    SessionId = u"sid";
    CallDictionaryEngine(u"TransBaidu", u"a\tb", 1033, 2052);
    // Both look-ups of TransBaidu in this test are listed, numbered in call order.
    const auto lookUps = folder_.Calls("TransBaidu", "look_up");
    ASSERT_EQ(lookUps.size(), 2u);
    EXPECT_EQ(lookUps[0], "TransBaidu look_up 1 engine= session= src=1033 tar=2052 text=word");
    // TABs are kept for dictionaries.
    EXPECT_EQ(lookUps[1], "TransBaidu look_up 2 engine= session= src=1033 tar=2052 text=a\tb");
}

TEST_F(EngineBridgeTest, DictionaryPairNotServedStillReplacesTheSenses) {
    // The listed pair is the reverse of the one asked for, so no look-up is made.
    folder_.SetBehaviour("[TransHaici]\nsense=n.|1|m||k\npairs=2052-1033\n");
    MeanSecs.push_back(Section(u"old"));
    CallDictionaryEngine(u"TransHaici", u"q", 1033, 2052);
    // The sections are emptied even though the engine was never asked.
    EXPECT_TRUE(MeanSecs.empty());
    EXPECT_TRUE(folder_.Calls("TransHaici", "look_up").empty());
}

TEST_F(EngineBridgeTest, CorpusDictionaryObjectIsKeptAndEmptiedBeforeEachUse) {
    // TransVesk's dictionary object is created once and kept in VeskDictionaryEngine across calls,
    // never destroyed in between.
    folder_.SetBehaviour("[TransVesk]\nsense=n.|1|sense of {query}||k\n");
    CallDictionaryEngine(u"TransVesk", u"first", 1033, 2052);
    CallDictionaryEngine(u"TransVesk", u"second", 1033, 2052);
    EXPECT_EQ(folder_.Calls("TransVesk", "create").size(), 1u);
    EXPECT_TRUE(folder_.Calls("TransVesk", "destroy").empty());
    ASSERT_NE(VeskDictionaryEngine, nullptr);
    // Only the section from the second call remains, so the first call's senses were cleared
    // before the second use.
    ASSERT_EQ(MeanSecs.size(), 1u);
    ASSERT_EQ(MeanSecs[0].Senses.size(), 1u);
    EXPECT_EQ(MeanSecs[0].Senses[0].SenseText, u"sense of second");

    // Other dictionaries get a new object every time.
    CallDictionaryEngine(u"TransWenguo", u"a", 1033, 2052);
    CallDictionaryEngine(u"TransWenguo", u"b", 1033, 2052);
    // Two calls make two objects; only TransVesk's object is kept.
    EXPECT_EQ(folder_.Calls("TransWenguo", "create").size(), 2u);
}

TEST_F(EngineBridgeTest, DictionaryObjectsOtherThanTheCorpusOneAreReleasedAfterTheirCall) {
    // TransWenguo is set to fail, to check that its object is released on the error path too.
    folder_.SetBehaviour("[TransHaici]\nsense=n.|1|m||k\n[TransWenguo]\nfail=1:down\n");
    CallDictionaryEngine(u"TransHaici", u"a", 1033, 2052);
    CallDictionaryEngine(u"TransHaici", u"b", 1033, 2052);
    EXPECT_EQ(folder_.Calls("TransHaici", "destroy").size(), 2u);
    // Also when the engine fails.
    EXPECT_THROW(CallDictionaryEngine(u"TransWenguo", u"a", 1033, 2052), EngineError);
    EXPECT_EQ(folder_.Calls("TransWenguo", "destroy").size(), 1u);
}

TEST_F(EngineBridgeTest, PageAnswerWithoutPageLoaderRecordsNothing) {
    // A TransYahoo answer is treated as a page address. With no PageLoader passed there is nothing
    // to read it with, so nothing is recorded.
    folder_.SetBehaviour("[TransYahoo]\nanswer=http://127.0.0.1:1/page\n");
    CallTranslateEngine(u"雅虎翻译", u"q", 1033, 2052);
    EXPECT_TRUE(WebTranResults.empty());
}

TEST_F(EngineBridgeTest, PageAnswerIsReadThroughThePageLoader) {
    folder_.SetBehaviour("[TransYahoo]\nanswer=http://page/{query}\n");
    std::vector<std::string> addresses;
    // The loader records each address it is asked for and returns one character reference, which
    // ends up decoded in the translation.
    const PageLoader loader = [&](const std::string& address) {
        addresses.push_back(address);
        return std::string("&#20013;");
    };
    CallTranslateEngine(u"TransYahoo", u"word", 1033, 2052, loader);
    // "{query}" in the address is replaced by the query before the loader sees it.
    EXPECT_EQ(addresses, std::vector<std::string>{"http://page/word"});
    ASSERT_EQ(WebTranResults.size(), 1u);
    EXPECT_EQ(WebTranResults[0].Translation, u"中");

    // An empty answer asks no page.
    folder_.SetBehaviour("[TransYahoo]\nanswer=\n");
    CallTranslateEngine(u"TransYahoo", u"word", 1033, 2052, loader);
    // The loader still holds only the first call's address.
    EXPECT_EQ(addresses.size(), 1u);
}

TEST_F(EngineBridgeTest, WritesOfAnOlderGenerationAreDropped) {
    folder_.SetBehaviour("[TransGoogle]\nanswer=late\n[TransBaidu]\nsense=n.|1|m||k\n");
    // The scope taken before BeginResultGeneration belongs to the older generation, so results
    // written under it are discarded.
    const ResultScope old = ResultScope::Current();
    BeginResultGeneration();
    // The empty braces pass no PageLoader, and old is the scope the results are written under.
    CallTranslateEngine(u"TransGoogle", u"q", 1033, 2052, {}, old);
    CallDictionaryEngine(u"TransBaidu", u"q", 1033, 2052, old);
    EXPECT_TRUE(WebTranResults.empty());
    EXPECT_TRUE(MeanSecs.empty());
    // The engine was still asked.
    EXPECT_EQ(folder_.Calls("TransGoogle", "translate").size(), 1u);
}

TEST_F(EngineBridgeTest, ConcurrentCallsEachUseTheLibraryTheyLoaded) {
    // There are four engines, one thread each, with 25 calls per thread. That gives 4 × 25 = 100
    // expected records, and each translation must name the engine recorded with it.
    const std::vector<std::u16string> engines{u"TransGoogle", u"TransBaidu", u"TransYoudao",
                                              u"TransWlzg"};
    folder_.SetBehaviour(
        "[TransGoogle]\nanswer=from TransGoogle\n[TransBaidu]\nanswer=from TransBaidu\n"
        "[TransYoudao]\nanswer=from TransYoudao\n[TransWlzg]\nanswer=from TransWlzg\n");
    constexpr int kCallsPerThread = 25;
    std::vector<std::thread> threads;
    for (const std::u16string& engine : engines) {
        // The engine is captured by value, so each thread keeps its own copy of the name.
        threads.emplace_back([engine] {
            for (int i = 0; i < kCallsPerThread; ++i) {
                CallTranslateEngine(engine, u"q", 1033, 2052);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_EQ(WebTranResults.size(), engines.size() * kCallsPerThread);
    for (const TWebTranResultRec& record : WebTranResults) {
        // A translation naming a different engine would mean a call used another thread's library.
        EXPECT_EQ(record.Translation, u"from " + record.Engine);
    }
}

TEST_F(EngineBridgeTest, DiagnosticLinesOfATranslation) {
    // DiagnosticLine holds the latest diagnostic. After a translation it is the engine start line
    // naming TransGoogle.
    folder_.SetBehaviour("[TransGoogle]\nanswer=a\n");
    CallTranslateEngine(u"TransGoogle", u"q", 1033, 2052);
    EXPECT_EQ(DiagnosticLine, u"启动TransGoogle引擎");
    // TransBaidu has no behaviour here, yet the dictionary call still leaves the prepared-query
    // line with the trimmed "q".
    CallDictionaryEngine(u"TransBaidu", u" q ", 1033, 2052);
    EXPECT_EQ(DiagnosticLine, u"准备查询：q");
}

}  // namespace
}  // namespace zudu
