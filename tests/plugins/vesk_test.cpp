// TransVesk through the program's bridge over real corpus folders: the shipped sample memory and
// termbase, termbases of both TBX shapes, a file that is not well-formed, files that change or go,
// a large generated memory, and several engine objects indexing at once.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "lookup/engine_library.h"
#include "lookup/trans_base.h"
#include "platform/text/utf8.h"
#include "plugins/support/sqlite_database.h"
#include "tests/lookup/support/recording_window.h"
#include "tests/plugins/support/plugin_program_folder.h"
#include "tests/plugins/support/tmx_writer.h"

namespace zudu {
namespace {

namespace fs = std::filesystem;
using testing::CorpusHits;
using testing::kChinese;
using testing::kEnglish;
using testing::SenseTexts;
using Texts = std::vector<std::u16string>;

// The sentence hits and the term hits of an answer, as "source => target".
Texts Sentences(const TQiyeResultArr& hits) {
    // Term hits have an empty SrcSentence, so this keeps only sentence hits, in answer order.
    Texts texts;
    for (const auto& hit : hits)
        if (!hit.SrcSentence.empty())
            texts.push_back(hit.SrcSentence + u" => " + hit.TarSentence);
    return texts;
}

// Keeps only hits that carry a source term, in answer order.
Texts Terms(const TQiyeResultArr& hits) {
    Texts texts;
    for (const auto& hit : hits)
        if (!hit.TermSrc.empty())
            texts.push_back(hit.TermSrc + u" => " + hit.TermTar);
    return texts;
}

// Linear search; an answer holds only a handful of hits.
bool Holds(const Texts& texts, const std::u16string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Each test gets its own temporary program folder. TearDown clears the look-up state so nothing
// built for this folder is reused by the next test.
class VeskTest : public ::testing::Test {
  protected:
    void TearDown() override { testing::ResetLookupState(); }

    testing::PluginProgramFolder folder_;
};

// One answer array mixes sentence hits and term hits. The exact sentence comes first at "100%",
// carries the memory's provenance, and has no term fields set.
TEST_F(VeskTest, SentenceOfTheMemoryIsAFullMatchWithItsTranslationAndProvenance) {
    folder_.InstallSampleCorpus();
    const std::u16string query = u"Open the document you want to translate.";
    const auto hits = CorpusHits(query, kEnglish, kChinese);
    ASSERT_FALSE(hits.empty());
    const auto& first = hits[0];
    EXPECT_EQ(first.Query, query);
    EXPECT_EQ(first.Kind, u"企业语料");
    EXPECT_EQ(first.SrcSentence, query);
    EXPECT_EQ(first.TarSentence, u"打开要翻译的文档。");
    EXPECT_EQ(first.MatchRate, u"100%");
    EXPECT_EQ(first.Industry, u"软件本地化");
    EXPECT_EQ(first.Author, u"Lorvane");
    EXPECT_EQ(first.Date, u"2026-01-05 10:00:00");
    EXPECT_TRUE(first.TermSrc.empty());

    // The same answer also holds the termbase match for a word inside the query. Every hit,
    // sentence or term, is labelled with the same kind.
    EXPECT_TRUE(Holds(Terms(hits), u"document => 文档"));
    for (const auto& hit : hits) {
        EXPECT_EQ(hit.Kind, u"企业语料");
        if (hit.TermSrc == u"document") {
            EXPECT_EQ(hit.TermIndustry, u"文档处理");
        }
    }
}

// Only the last word differs from the memory's sentence, so the best hit is that sentence with a
// rate below 100.
TEST_F(VeskTest, SimilarSentenceIsAFuzzyMatch) {
    folder_.InstallSampleCorpus();
    const auto hits = CorpusHits(u"Open the document you want to print.", kEnglish, kChinese);
    ASSERT_FALSE(Sentences(hits).empty());
    EXPECT_EQ(hits[0].TarSentence, u"打开要翻译的文档。");
    // stoi stops at the trailing '%', so "87%" reads as 87.
    const int rate = std::stoi(text::ToUtf8(hits[0].MatchRate));
    EXPECT_GE(rate, 70);
    EXPECT_LT(rate, 100);
}

// With Chinese as the source, the Chinese side of the memory is searched and the English side is
// returned.
TEST_F(VeskTest, ChineseToEnglishSearchesTheChineseSide) {
    folder_.InstallSampleCorpus();
    const auto hits = CorpusHits(u"锁定文档以防止被修改。", kChinese, kEnglish);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].TarSentence, u"Lock the document to protect it from changes.");
    EXPECT_EQ(hits[0].MatchRate, u"100%");
    EXPECT_TRUE(Holds(Terms(hits), u"文档 => document"));
}

// A three-character Chinese query finds both the segments that contain it and the termbase term
// equal to it.
TEST_F(VeskTest, ShortWordFindsTheSegmentsThatHoldItAndItsTerm) {
    folder_.InstallSampleCorpus();
    const auto hits = CorpusHits(u"服务器", kChinese, kEnglish);
    EXPECT_TRUE(Holds(Sentences(hits),
                      u"服务器繁忙，请稍后再试。 => The server is busy. Please try again later."));
    EXPECT_TRUE(Holds(Terms(hits), u"服务器 => server"));
}

// The sample corpus has no Japanese side, so a known English sentence yields nothing for that
// target.
TEST_F(VeskTest, UnrelatedTextAndUnservedDirectionsGiveNoHits) {
    folder_.InstallSampleCorpus();
    EXPECT_TRUE(CorpusHits(u"Quantum chromodynamics of gluons", kEnglish, kChinese).empty());
    EXPECT_TRUE(
        CorpusHits(u"Open the document you want to translate.", kEnglish, testing::kJapanese)
            .empty());
}

// The query's case differs from the term's, and it still matches. The PartOfSpeech line shows the
// source term followed by its industry in brackets. The definition goes to ExtraLine.
TEST_F(VeskTest, DictionaryAnswersTheTermbaseEntriesOfTheWord) {
    folder_.InstallSampleCorpus();
    const auto memory =
        testing::LookUpWith(u"TransVesk", u"Translation Memory", kEnglish, kChinese);
    ASSERT_EQ(memory.size(), 1u);
    EXPECT_EQ(memory[0].PartOfSpeech, u"translation memory  〔翻译技术〕");
    EXPECT_EQ(memory[0].Number, 1);
    ASSERT_EQ(memory[0].Senses.size(), 1u);
    EXPECT_EQ(memory[0].Senses[0].SenseText, u"翻译记忆库");
    EXPECT_EQ(memory[0].Senses[0].ExtraLine,
              u"A database of segments in one language with their translations.");
    EXPECT_EQ(memory[0].Senses[0].SenseKey, u"vesk");

    // A concept with two Chinese terms answers one sense per term, in file order.
    EXPECT_EQ(SenseTexts(testing::LookUpWith(u"TransVesk", u"annotation", kEnglish, kChinese)),
              (Texts{u"批注", u"注释"}));
    EXPECT_EQ(SenseTexts(testing::LookUpWith(u"TransVesk", u"文档", kChinese, kEnglish)),
              (Texts{u"document"}));
    EXPECT_TRUE(testing::LookUpWith(u"TransVesk", u"unknown", kEnglish, kChinese).empty());
}

// The martif file is added beside the sample corpus. Its zh-TW term answers when the target is
// Traditional Chinese, and its terms also show up as term hits for a sentence containing them.
TEST_F(VeskTest, TermbasesOfBothShapesAndBothChineseScripts) {
    folder_.InstallSampleCorpus();
    folder_.AddCorpusFile(testing::TestDataFolder() / "tbx/martif-termbase.tbx", "machines.tbx");
    EXPECT_EQ(SenseTexts(testing::LookUpWith(u"TransVesk", u"gear wheel", kEnglish, kChinese)),
              (Texts{u"齿轮"}));
    EXPECT_EQ(
        SenseTexts(testing::LookUpWith(u"TransVesk", u"齿轮", kChinese, testing::kTraditional)),
        (Texts{u"齒輪"}));
    EXPECT_EQ(SenseTexts(testing::LookUpWith(u"TransVesk", u"torque", kEnglish, kChinese)),
              (Texts{u"扭矩", u"转矩"}));
    const auto hits = CorpusHits(u"Check the torque of the gear wheel.", kEnglish, kChinese);
    EXPECT_TRUE(Holds(Terms(hits), u"torque => 扭矩"));
    EXPECT_TRUE(Holds(Terms(hits), u"gear wheel => 齿轮"));
    // Term hits carry the term's own provenance, taken from the martif file's fields.
    for (const auto& hit : hits)
        if (hit.TermTar == u"齿轮") {
            EXPECT_EQ(hit.TermAuthor, u"Wang Fang");
            EXPECT_EQ(hit.TermDate, u"2019-03-04 10:20:30");
            EXPECT_EQ(hit.TermIndustry, u"机械");
        }
}

// Every compliance file plus one truncated file are placed beside the sample corpus. The broken
// file is named once on stderr, and the other files are still searched.
TEST_F(VeskTest, FileThatIsNotWellFormedIsSkippedWithAMessageAndTheRestIndexed) {
    folder_.InstallSampleCorpus();
    for (const auto& entry : fs::directory_iterator(testing::TestDataFolder() / "tmx"))
        if (entry.path().extension() == ".tmx")
            folder_.AddCorpusFile(entry.path(), entry.path().filename().string());
    folder_.WriteFile("corpus/broken.tmx",
                      "<?xml version=\"1.0\"?><tmx version=\"1.4\"><body><tu><tuv xml:lang=\"en\">"
                      "<seg>Open the document you want to translate.</seg></tuv>");

    ::testing::internal::CaptureStderr();
    const auto hits = CorpusHits(u"Open the document you want to translate.", kEnglish, kChinese);
    const auto messages = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("企业语料文件无法读取，已跳过：broken.tmx"), std::string::npos)
        << messages;
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].TarSentence, u"打开要翻译的文档。");

    // Reported once: the file is not read again until it changes.
    ::testing::internal::CaptureStderr();
    // A second look-up with the files unchanged must not mention the broken file again.
    CorpusHits(u"Lock the document", kEnglish, kChinese);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("broken.tmx"), std::string::npos);
}

// The string is reserved once up front, since callers repeat short pieces a hundred thousand
// times.
std::string Repeated(std::string_view piece, int times) {
    std::string repeated;
    repeated.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        repeated += piece;
    return repeated;
}

// A concept of an English and a Chinese term, with what a test puts around or inside its parts.
std::string ConceptEntry(const std::string& english, const std::string& chinese,
                         const std::string& inEntry = "", const std::string& aroundEnglish = "",
                         const std::string& aroundEnglishEnd = "") {
    // `inEntry` goes before the first language section. `aroundEnglish` and `aroundEnglishEnd`
    // wrap the English termSec inside its langSec. The Chinese section is always plain.
    return "<conceptEntry id=\"n\">" + inEntry + "<langSec xml:lang=\"en\">" + aroundEnglish +
           "<termSec><term>" + english + "</term></termSec>" + aroundEnglishEnd +
           "</langSec><langSec xml:lang=\"zh-CN\"><termSec><term>" + chinese +
           "</term></termSec></langSec></conceptEntry>";
}

// Wraps the text in a minimal TBX-Basic document, so each test chooses only what lies inside the
// text element.
std::string Termbase(const std::string& text) {
    return "<?xml version=\"1.0\"?><tbx type=\"TBX-Basic\" xml:lang=\"en\"><text>" + text +
           "</text></tbx>";
}

// Corpus files are outside input: elements nested far deeper than the thread's stack would let a
// recursive reader go, in a segment, around the entries, inside a language section and in the
// groups of a definition, are read like any others, beside the other files.
TEST_F(VeskTest, DeeplyNestedCorpusFilesAreReadBesideTheOthers) {
    // Each deep file below puts this many nested elements in a different place.
    constexpr int kDepth = 100000;
    folder_.InstallSampleCorpus();
    folder_.WriteFile("corpus/nested-segment.tmx",
                      "<?xml version=\"1.0\"?><tmx version=\"1.4\"><header/><body><tu>"
                      "<tuv xml:lang=\"en\"><seg>" +
                          Repeated("<g>", kDepth) + "The pump is nested deep." +
                          Repeated("</g>", kDepth) +
                          "</seg></tuv><tuv xml:lang=\"zh-CN\"><seg>泵嵌套很深。</seg></tuv>"
                          "</tu></body></tmx>");
    // Nesting goes around the entries, inside the text element.
    folder_.WriteFile("corpus/nested-text.tbx",
                      Termbase(Repeated("<body>", kDepth) + ConceptEntry("sluice", "水闸") +
                               Repeated("</body>", kDepth)));
    // Opening termSec tags nest inside the English langSec, around the English term's own termSec.
    folder_.WriteFile("corpus/nested-language.tbx",
                      Termbase(ConceptEntry("weir", "堰", "", Repeated("<termSec>", kDepth),
                                            Repeated("</termSec>", kDepth))));
    // Nested descripGrp groups inside the concept entry hold the definition, which must still
    // reach the sense's ExtraLine.
    folder_.WriteFile(
        "corpus/nested-groups.tbx",
        Termbase(ConceptEntry("flume", "水槽",
                              Repeated("<descripGrp>", kDepth) +
                                  "<descrip type=\"definition\">A channel for water.</descrip>" +
                                  Repeated("</descripGrp>", kDepth))));

    EXPECT_TRUE(Holds(Sentences(CorpusHits(u"The pump is nested deep.", kEnglish, kChinese)),
                      u"The pump is nested deep. => 泵嵌套很深。"));
    EXPECT_EQ(SenseTexts(testing::LookUpWith(u"TransVesk", u"sluice", kEnglish, kChinese)),
              (Texts{u"水闸"}));
    EXPECT_EQ(SenseTexts(testing::LookUpWith(u"TransVesk", u"weir", kEnglish, kChinese)),
              (Texts{u"堰"}));
    const auto flume = testing::LookUpWith(u"TransVesk", u"flume", kEnglish, kChinese);
    ASSERT_EQ(flume.size(), 1u);
    ASSERT_EQ(flume[0].Senses.size(), 1u);
    EXPECT_EQ(flume[0].Senses[0].SenseText, u"水槽");
    EXPECT_EQ(flume[0].Senses[0].ExtraLine, u"A channel for water.");
    // The sample termbase still answers, so the deep files did not keep the other files from being
    // indexed.
    EXPECT_EQ(SenseTexts(testing::LookUpWith(u"TransVesk", u"annotation", kEnglish, kChinese)),
              (Texts{u"批注", u"注释"}));
}

// One- and two-letter queries are too short for the text index; they find the segments that
// hold them with the case folded as for longer queries, beyond ASCII too.
TEST_F(VeskTest, ShortQueriesFoldTheCaseOfEveryScript) {
    // These LCIDs are used only as source languages here; the target is always Chinese.
    constexpr std::int32_t kRussian = 1049;
    constexpr std::int32_t kGerman = 1031;
    // Source segments are all uppercase, while the Chinese side holds lowercase "äö". A hit can
    // then only come from case-folded matching on the source side.
    folder_.WriteFile("corpus/short.tmx",
                      "<?xml version=\"1.0\"?><tmx version=\"1.4\"><header/><body>"
                      "<tu><tuv xml:lang=\"ru\"><seg>КНИГА НА СТОЛЕ.</seg></tuv>"
                      "<tuv xml:lang=\"zh-CN\"><seg>书在桌子上。</seg></tuv></tu>"
                      "<tu><tuv xml:lang=\"de\"><seg>DIE LAUTE ÄÖ SIND UMLAUTE.</seg></tuv>"
                      "<tuv xml:lang=\"zh-CN\"><seg>äö 是变音。</seg></tuv></tu></body></tmx>");
    const struct {
        std::u16string query;
        std::int32_t language;
        std::u16string sentence;
    } cases[] = {{u"НА", kRussian, u"КНИГА НА СТОЛЕ. => 书在桌子上。"},
                 {u"на", kRussian, u"КНИГА НА СТОЛЕ. => 书在桌子上。"},
                 {u"ÄÖ", kGerman, u"DIE LAUTE ÄÖ SIND UMLAUTE. => äö 是变音。"},
                 {u"ö", kGerman, u"DIE LAUTE ÄÖ SIND UMLAUTE. => äö 是变音。"}};
    // Each query must give exactly that one sentence hit: lowercase "на" against "НА", and a
    // single "ö" against "ÄÖ".
    for (const auto& c : cases) {
        EXPECT_EQ(Sentences(CorpusHits(c.query, c.language, kChinese)), Texts{c.sentence})
            << text::ToUtf8(c.query);
    }
}

// The interface passes text with its length: a host may hand over a NUL inside the text, which
// the corpus reads as a break between words rather than failing the search.
TEST_F(VeskTest, TextHoldingANulIsSearched) {
    // The engine is built directly, not through CorpusHits, so that FText can hold a NUL.
    folder_.InstallSampleCorpus();
    std::u16string name = u"TransVesk";
    const auto* engineClass = ResolveEngineClass(LoadEngineDll(name));
    ASSERT_NE(engineClass, nullptr);
    auto engine = TTransBase::Create(engineClass);
    engine->FSrcLcid = kEnglish;
    engine->FTarLcid = kChinese;
    // The explicit length keeps the characters after the embedded NUL. Building from the pointer
    // alone would stop at it.
    engine->FText = std::u16string(u"Open the doc\0ument you want to translate.", 42);
    std::u16string answer;
    // Translate fills FQiyeResults, and the embedded NUL must not stop the full sentence from
    // being found.
    ASSERT_NO_THROW(engine->Translate(nullptr, EngineDatabase{}, answer));
    ASSERT_FALSE(engine->FQiyeResults.empty());
    EXPECT_EQ(engine->FQiyeResults[0].TarSentence, u"打开要翻译的文档。");

    // A NUL inside a word, a lone NUL, and a NUL between quotes must each go through both
    // Translate and LookUp without throwing.
    for (const std::u16string& text : {std::u16string(u"doc\0ument", 9), std::u16string(u"\0", 1),
                                       std::u16string(u"\"\0\"", 3)}) {
        engine->FText = text;
        EXPECT_NO_THROW(engine->Translate(nullptr, EngineDatabase{}, answer));
        EXPECT_NO_THROW(engine->LookUp());
    }
}

// Changed files are indexed again in the background: the sentence hits of `query`, asked again
// until they are `expected` (or a generous bound has passed, when they are not).
Texts SentencesOnceUpdated(const std::u16string& query, const Texts& expected) {
    // Polls every 20 ms for up to 30 s. The last answer is returned even on timeout, so a failing
    // comparison shows what was found.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    Texts sentences = Sentences(CorpusHits(query, kEnglish, kChinese));
    while (sentences != expected && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sentences = Sentences(CorpusHits(query, kEnglish, kChinese));
    }
    return sentences;
}

TEST_F(VeskTest, FilesThatChangeAreIndexedAgainAndFilesThatGoAreForgotten) {
    // The first version is written as UTF-16. The rewrite below is UTF-8, so the change also
    // switches the encoding.
    const auto file = folder_.CorpusFolder() / "valves.tmx";
    testing::WriteEnglishChineseTmx(file, {{"The red valve is closed.", "红色阀门已关闭。"}},
                                    testing::TmxEncoding::Utf16);
    EXPECT_EQ(Sentences(CorpusHits(u"The red valve is closed.", kEnglish, kChinese)),
              (Texts{u"The red valve is closed. => 红色阀门已关闭。"}));

    testing::WriteEnglishChineseTmx(file, {{"The red valve is closed.", "红阀已关。"}});
    // Moving the modification time forward 2 s makes the rewrite look changed even if both writes
    // fall within the file system's timestamp resolution.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    EXPECT_EQ(SentencesOnceUpdated(u"The red valve is closed.",
                                   {u"The red valve is closed. => 红阀已关。"}),
              (Texts{u"The red valve is closed. => 红阀已关。"}));

    // Once the file is gone, its sentence must drop out of the answers.
    fs::remove(file);
    EXPECT_EQ(SentencesOnceUpdated(u"The red valve is closed.", {}), Texts{});
}

// While a changed file is indexed again, look-ups go on answering from the index as it was: here
// the update cannot even begin, since another connection holds the index's write lock.
TEST_F(VeskTest, LookUpsAnswerFromTheOldIndexWhileAChangedFileIsIndexed) {
    const auto file = folder_.CorpusFolder() / "valves.tmx";
    const std::u16string query = u"The red valve is closed.";
    testing::WriteEnglishChineseTmx(file, {{"The red valve is closed.", "红色阀门已关闭。"}});
    const Texts before{u"The red valve is closed. => 红色阀门已关闭。"};
    ASSERT_EQ(Sentences(CorpusHits(query, kEnglish, kChinese)), before);

    // A second connection takes the write lock on the plug-in's index database. BEGIN IMMEDIATE
    // acquires it at once, so the re-indexing of the changed file cannot write.
    plugin::SqliteDatabase writer(folder_.File("vesk-corpus.sqlite"),
                                  plugin::SqliteDatabase::Mode::ReadWrite);
    writer.Execute("BEGIN IMMEDIATE");
    testing::WriteEnglishChineseTmx(file, {{"The red valve is closed.", "红阀已关。"}});
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    // Asked twice: repeated look-ups while the lock is held keep answering from the old index
    // instead of failing or blocking.
    EXPECT_EQ(Sentences(CorpusHits(query, kEnglish, kChinese)), before);
    EXPECT_EQ(Sentences(CorpusHits(query, kEnglish, kChinese)), before);
    // Releasing the lock lets the pending update go through, after which the new translation must
    // appear.
    writer.Execute("ROLLBACK");

    const Texts after{u"The red valve is closed. => 红阀已关。"};
    EXPECT_EQ(SentencesOnceUpdated(query, after), after);
}

TEST_F(VeskTest, LargeGeneratedMemoryFindsItsSegments) {
    std::vector<std::pair<std::string, std::string>> units;
    // Pump numbers cycle through i % 97. For example, step 12345 checks pump 26, since 12345 = 97
    // × 127 + 26, and step 777 checks pump 1.
    for (int i = 0; i < 20000; ++i)
        units.emplace_back(
            "Maintenance step " + std::to_string(i) + " checks pump " + std::to_string(i % 97) +
                " before the shift.",
            "维护步骤" + std::to_string(i) + "在换班前检查第" + std::to_string(i % 97) + "号泵。");
    testing::WriteEnglishChineseTmx(folder_.CorpusFolder() / "large.tmx", units);

    const auto hits =
        CorpusHits(u"Maintenance step 12345 checks pump 26 before the shift.", kEnglish, kChinese);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].TarSentence, u"维护步骤12345在换班前检查第26号泵。");
    EXPECT_EQ(hits[0].MatchRate, u"100%");
    const auto reverse = CorpusHits(u"维护步骤777在换班前检查第1号泵。", kChinese, kEnglish);
    ASSERT_FALSE(reverse.empty());
    EXPECT_EQ(reverse[0].TarSentence, u"Maintenance step 777 checks pump 1 before the shift.");
}

// One memory, one query, and the expected ranking of the ten hits.
struct AlikeMemoryCase {
    testing::NumberedMemory memory;
    std::u16string query;
    std::vector<int> bestNumbers;  // the numbers of the best hits, in any order
    std::u16string bestRate;
    std::u16string nextRate;  // the rate of the hits after them
};

// Every segment shares most of its text with the others and with the query. The segments
// closest to the query still win, best first, whether the query's own number is in the memory
// or not, and when it has none.
TEST_F(VeskTest, ClosestOfManyAlikeSegmentsWinBestFirst) {
    // Items 000 to 399, three digits each.
    const testing::NumberedMemory items{"Turn off the power before you open the cover (item #).",
                                        400, 0, 1, 3};
    // References from 1000003 in steps of 10, that is 1000003, 1000013, and so on up to 1029993,
    // seven digits each.
    const testing::NumberedMemory references{
        "I received the parcel you sent this morning (ref. #).", 3000, 1000003, 10, 7};
    // Segments in the first case are 56 characters long. One changed digit leaves 55/56, which is
    // 98; two leave 54/56, which is 96. Without a number, the query matches 45 of 56 characters,
    // which is 80. A reference is 59 characters long: one digit off gives 58/59, which is 98, and
    // two give 57/59, which is 96.
    const std::vector<AlikeMemoryCase> cases{
        // One digit from four items (x99), two from many more.
        {items,
         u"Turn off the power before you open the cover (item 999).",
         {99, 199, 299, 399},
         u"98%",
         u"96%"},
        // No number at all: every item is as close as the others.
        {items, u"Turn off the power before you open the cover.", {}, u"80%", u"80%"},
        // One digit from a single reference of thousands, two from some more.
        {references,
         u"I received the parcel you sent this morning (ref. 1012347).",
         {1012343},
         u"98%",
         u"96%"},
    };
    for (const auto& memoryCase : cases) {
        SCOPED_TRACE(text::ToUtf8(memoryCase.query));
        // Each case gets a cleared look-up state and a fresh folder, so it is indexed from its own
        // memory alone.
        testing::ResetLookupState();
        testing::PluginProgramFolder folder;
        memoryCase.memory.WriteTo(folder.CorpusFolder() / "alike.tmx");

        const auto hits = CorpusHits(memoryCase.query, kEnglish, kChinese);
        // Every case must fill exactly ten hits, even when hundreds of segments rate the same.
        EXPECT_EQ(hits.size(), 10u);
        Texts best;
        for (const int number : memoryCase.bestNumbers)
            best.push_back(text::FromUtf8(memoryCase.memory.Segment(number)));
        for (std::size_t i = 0; i < hits.size(); ++i) {
            SCOPED_TRACE(text::ToUtf8(hits[i].SrcSentence));
            // Hit i belongs to the best set exactly when i comes before the end of that set. The
            // best come first, in any order among themselves.
            EXPECT_EQ(Holds(best, hits[i].SrcSentence), i < best.size());
            // When no best numbers are given, every hit must carry the best rate.
            EXPECT_EQ(hits[i].MatchRate,
                      i < best.size() || best.empty() ? memoryCase.bestRate : memoryCase.nextRate);
        }
    }
}

// Each thread creates and uses its own engine object over the same program folder.
TEST_F(VeskTest, EngineObjectsInSeveralThreadsShareOneIndex) {
    folder_.InstallSampleCorpus();
    std::u16string name = u"TransVesk";
    const auto* engineClass = ResolveEngineClass(LoadEngineDll(name));
    ASSERT_NE(engineClass, nullptr);
    std::vector<TQiyeResultArr> answers(4);
    std::vector<std::string> errors(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < answers.size(); ++i)
        threads.emplace_back([&, i] {
            // An exception escaping a thread would end the process, so it is caught and turned
            // into text that the main thread checks.
            try {
                auto engine = TTransBase::Create(engineClass);
                engine->FSrcLcid = kEnglish;
                engine->FTarLcid = kChinese;
                engine->FText = u"Save the document before you close it.";
                std::u16string answer;
                engine->Translate(nullptr, EngineDatabase{}, answer);
                answers[i] = engine->FQiyeResults;
            } catch (const std::exception& error) {
                errors[i] = error.what();
            }
        });
    // Every thread is joined before the results are read.
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(errors[i], "");
        ASSERT_FALSE(answers[i].empty());
        EXPECT_EQ(answers[i][0].TarSentence, u"关闭文档前请先保存。");
    }
}

}  // namespace
}  // namespace zudu
