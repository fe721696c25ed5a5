// The corpus files as TransVesk reads them: the TMX compliance files (encodings, byte-order
// marks, odd language codes, inline codes, several targets per unit), termbases in both TBX
// shapes, and files that are no well-formed XML.

#include <gtest/gtest.h>

#include "platform/text/utf8.h"
#include "plugins/vesk/corpus_language.h"
#include "plugins/vesk/match_rate.h"
#include "plugins/vesk/tbx_reader.h"
#include "plugins/vesk/tmx_reader.h"
#include "plugins/vesk/xml_text.h"
#include "tests/support/temp_program_folder.h"

namespace zudu::vesk {
namespace {

namespace fs = std::filesystem;
using Variants = std::vector<std::pair<std::string, std::string>>;

// Compliance files are read from the "tmx" subfolder of the shared test data folder.
fs::path TmxFile(const std::string& name) {
    return testing::TestDataFolder() / "tmx" / name;
}

// Collects every unit the reader passes to the callback, in the order given. An exception from the
// reader leaves this function, which the refusal test below depends on.
std::vector<TranslationUnit> ReadUnits(const fs::path& file) {
    std::vector<TranslationUnit> units;
    ReadTmx(file, [&](const TranslationUnit& unit) { units.push_back(unit); });
    return units;
}

// Collects the entries of a termbase in the same way as ReadUnits, and likewise lets the reader's
// exceptions through.
std::vector<TermEntry> ReadEntries(const fs::path& file) {
    std::vector<TermEntry> entries;
    ReadTbx(file, [&](const TermEntry& entry) { entries.push_back(entry); });
    return entries;
}

// Keeps only (language, text) of each variant, with order and duplicates unchanged, so a whole
// unit can be checked with one EXPECT_EQ.
Variants VariantsOf(const TranslationUnit& unit) {
    Variants variants;
    for (const auto& variant : unit.Variants)
        variants.emplace_back(variant.Language, variant.Text);
    return variants;
}

// One compliance file: its name, how many units it must yield, and the variants expected in its
// first unit.
struct TmxCase {
    const char* File;
    std::size_t Units;
    Variants FirstUnit;
};

class TmxComplianceTest : public ::testing::TestWithParam<TmxCase> {};

// The count is asserted first so that front() is never called on an empty result.
TEST_P(TmxComplianceTest, UnitsAndSegmentsAreRead) {
    const auto units = ReadUnits(TmxFile(GetParam().File));
    ASSERT_EQ(units.size(), GetParam().Units);
    EXPECT_EQ(VariantsOf(units.front()), GetParam().FirstUnit);
}

// This expected first unit holds two variants identical in both language and text, so the reader
// must keep both rather than merge them.
const Variants kAccents = {{"en", "à=agrave, é=eacute, æ=aelig"},
                           {"en", "à=agrave, é=eacute, æ=aelig"}};
const Variants kBlackCat = {{"en", "The big black cat sleeps."}, {"fr", "Le gros chat noir dors."}};

// Each file differs from the others in one aspect of encoding or markup, named beside it. The
// expected first unit shows that the text is decoded the same way in every case.
INSTANTIATE_TEST_SUITE_P(
    Files, TmxComplianceTest,
    ::testing::Values(
        TmxCase{"ImportTest1A.tmx",  // UTF-16 LE with a byte-order mark; white space kept
                2,
                {{"en", "First segment with [\t\t   ]"}, {"fr", "Premier segment avec [\t\t   ]"}}},
        TmxCase{"ImportTest1B.tmx",  // language codes in odd case, attributes over lines
                1,
                {{"en", "Text of the segment"}, {"fr", "Texte du segment"}}},
        TmxCase{"ImportTest1C.tmx",  // several targets per unit
                3,
                {{"en", "First entry in US English"},
                 {"en", "First entry in UK English"},
                 {"ja", "First entry in Japanese"},
                 {"fr", "First entry in French Canadian"},
                 {"es", "First entry in Spanish"}}},
        TmxCase{"ImportTest1D.tmx", 3, kAccents},  // UTF-8 with a byte-order mark
        TmxCase{"ImportTest1E.tmx", 3, kAccents},  // UTF-8 without one
        TmxCase{"ImportTest1F.tmx", 3, kAccents},  // UTF-16 LE
        TmxCase{"ImportTest1G.tmx", 3, kAccents},  // UTF-16 BE
        TmxCase{"ImportTest1H.tmx", 3, kAccents},  // character references in ASCII
        TmxCase{"ImportTest1I.tmx",                // ideographic spaces
                1,
                {{"en", "English segment with [    ]"},
                 {"ja", "Japanese segment with [\u3000\u3000]"}}},
        TmxCase{"ImportTest2A.tmx", 7, kBlackCat},  // inline codes, UTF-16
        TmxCase{"ImportTest2A-0index.tmx", 7, kBlackCat},
        TmxCase{"ImportTest2B.tmx", 7, kBlackCat}));

// Author and date come from the unit's attributes. The date is turned from the compact TMX form
// into "YYYY-MM-DD hh:mm:ss". Three variants with two "en" among them are all kept in file order.
TEST(TmxReaderTest, UnitsCarryWhoWroteThemAndWhen) {
    const auto units = ReadUnits(TmxFile("ImportTest1L.tmx"));
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].About.Author, "ys");
    EXPECT_EQ(units[0].About.Date, "2002-05-23 09:12:00");
    EXPECT_EQ(VariantsOf(units[0]), (Variants{{"en", "Text of the segment."},
                                              {"fr", "Texte du segment."},
                                              {"en", "Text of the segment."}}));
}

// Reads the termbase shipped with the plug-in straight from the source tree. The entry's
// definition and the Chinese term's provenance (author, date, industry) must all be carried over.
TEST(TbxReaderTest, VersionThreeTermbase) {
    const auto entries =
        ReadEntries(fs::path(ZUDU_SOURCE_DIR) / "plugins/vesk/corpus/sample-termbase.tbx");
    ASSERT_GE(entries.size(), 3u);
    const auto& first = entries[0];
    EXPECT_EQ(first.Definition, "A database of segments in one language with their translations.");
    ASSERT_EQ(first.Terms.size(), 2u);
    EXPECT_EQ(first.Terms[0].Language, "en");
    EXPECT_EQ(first.Terms[0].Text, "translation memory");
    EXPECT_EQ(first.Terms[1].Language, "zh");
    EXPECT_EQ(first.Terms[1].Text, "翻译记忆库");
    EXPECT_EQ(first.Terms[1].About.Author, "Lorvane");
    EXPECT_EQ(first.Terms[1].About.Date, "2026-01-05");
    EXPECT_EQ(first.Terms[1].About.Industry, "翻译技术");
    EXPECT_EQ(entries[2].Terms.size(), 3u);  // two Chinese terms for one concept
}

// The older martif shape must yield the same structures as the newer one, including a
// region-tagged Chinese term reported as "zh-TW".
TEST(TbxReaderTest, MartifTermbase) {
    const auto entries = ReadEntries(testing::TestDataFolder() / "tbx/martif-termbase.tbx");
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_EQ(entries[0].Terms.size(), 3u);
    EXPECT_EQ(entries[0].Terms[0].Text, "gear wheel");
    EXPECT_EQ(entries[0].Terms[0].About.Industry, "机械");
    EXPECT_EQ(entries[0].Terms[1].Language, "zh");
    EXPECT_EQ(entries[0].Terms[1].Text, "齿轮");
    EXPECT_EQ(entries[0].Terms[1].About.Author, "Wang Fang");
    EXPECT_EQ(entries[0].Terms[1].About.Date, "2019-03-04 10:20:30");
    EXPECT_EQ(entries[0].Terms[2].Language, "zh-TW");
    EXPECT_EQ(entries[1].Terms.size(), 3u);
}

// A truncated document, a TMX file whose root is not tmx, and a TMX document handed to the TBX
// reader must each throw CorpusFileError rather than return partial results.
TEST(CorpusFileTest, FilesThatAreNotWellFormedOrOfAnotherKindAreRefused) {
    testing::TempProgramFolder folder;
    folder.WriteFile("cut.tmx", "<?xml version=\"1.0\"?><tmx version=\"1.4\"><body><tu><tuv>");
    folder.WriteFile("other.tmx", "<?xml version=\"1.0\"?><html><body/></html>");
    folder.WriteFile("other.tbx", "<?xml version=\"1.0\"?><tmx version=\"1.4\"/>");
    EXPECT_THROW(ReadUnits(folder.File("cut.tmx")), CorpusFileError);
    EXPECT_THROW(ReadUnits(folder.File("other.tmx")), CorpusFileError);
    EXPECT_THROW(ReadEntries(folder.File("other.tbx")), CorpusFileError);
}

// Tags are lowercased and lose their region, except Chinese. There, a traditional script, or a
// Taiwan or Hong Kong region (with '-' or '_'), gives "zh-TW", and every other Chinese tag gives
// "zh". An empty tag stays empty.
TEST(CorpusLanguageTest, TagsOfBothChineseScripts) {
    const std::pair<const char*, const char*> cases[] = {
        {"EN-us", "en"},    {"zh-Hans-CN", "zh"}, {"ZH", "zh"},    {"zh-TW", "zh-TW"},
        {"zh_HK", "zh-TW"}, {"zh-Hant", "zh-TW"}, {"fr-ca", "fr"}, {"", ""}};
    for (const auto& [tag, language] : cases)
        EXPECT_EQ(CorpusLanguage(tag), language) << tag;
    EXPECT_EQ(CorpusLanguageOfLcid(1028), "zh-TW");
    EXPECT_EQ(CorpusLanguageOfLcid(2052), "zh");
    EXPECT_EQ(CorpusLanguageOfLcid(1033), "en");
}

// One of four characters changed leaves 3/4 = 75 in both scripts. A non-empty text against an
// empty one rates 0.
TEST(MatchRateTest, ShareOfCharactersThatStay) {
    EXPECT_EQ(MatchRate(u"same text", u"same text"), 100);
    EXPECT_EQ(MatchRate(u"abcd", u"abce"), 75);
    EXPECT_EQ(MatchRate(u"打开文档", u"打开文件"), 75);
    EXPECT_EQ(MatchRate(u"abc", u""), 0);
    EXPECT_EQ(ReadableDate("20020312T163530Z"), "2002-03-12 16:35:30");
}

// The rate is the share of characters that stay, rounded down exactly: 4 of 5 changed is 20,
// 17 of 50 is 66, never a point less for the rounding of a fraction; and a rate that reaches the
// lowest rate asked for is given, never one below it.
TEST(MatchRateTest, RateIsRoundedDownExactly) {
    // Covers every length from 1 to 100 with every number of changed characters, including none
    // (100) and all (0).
    for (std::size_t longer = 1; longer <= 100; ++longer)
        for (std::size_t changed = 0; changed <= longer; ++changed) {
            const std::u16string a(longer, u'a');
            const std::u16string b =
                std::u16string(longer - changed, u'a') + std::u16string(changed, u'b');
            // Integer arithmetic gives the exact floor: for example, 3 of 7 remaining is 300 / 7 =
            // 42.
            const int exact = static_cast<int>(100 * (longer - changed) / longer);
            SCOPED_TRACE(::testing::Message() << changed << " of " << longer << " changed");
            EXPECT_EQ(MatchRate(a, b), exact);
            // Asking for exactly the exact rate as the lowest must still return it, so the
            // boundary is inclusive.
            EXPECT_EQ(MatchRateOfAtLeast(a, b, exact), std::optional<int>(exact));
        }
}

// The rate with a lowest rate to reach is the full rate whenever that reaches it, and nothing
// otherwise: texts of every length relation, edits at both ends, and rates at the boundary.
TEST(MatchRateTest, RateOfAtLeastAgreesWithTheFullRate) {
    // The others include an edit near the end, a cut at both ends, shorter and unrelated texts, an
    // empty text, another script, and a text twice as long.
    const std::u16string base = u"turn off the power before you open the cover (item 123).";
    const std::vector<std::u16string> others{
        base,
        u"turn off the power before you open the cover (item 124).",
        u"turn off the power before you open the cover.",
        u"urn off the power before you open the cover (item 123)",
        u"the power before you open the lid",
        u"open the cover",
        u"x",
        u"",
        u"打开文档前请关闭电源（第123项）。",
        base + base,
    };
    // Both orders are tried, so any difference in how the first and second arguments are treated
    // shows up.
    for (const auto& other : others)
        for (const auto& [a, b] : {std::pair{base, other}, std::pair{other, base}})
            for (int lowest = -5; lowest <= 101; ++lowest) {
                const int full = MatchRate(a, b);
                const auto bounded = MatchRateOfAtLeast(a, b, lowest);
                SCOPED_TRACE(::testing::Message() << text::ToUtf8(a) << " / " << text::ToUtf8(b)
                                                  << " at least " << lowest);
                // The full rate serves as the reference: the bounded call must give it exactly
                // when it reaches `lowest`, and nothing otherwise.
                if (full >= lowest) {
                    ASSERT_TRUE(bounded.has_value());
                    EXPECT_EQ(*bounded, full);
                } else {
                    EXPECT_FALSE(bounded.has_value());
                }
            }
}

}  // namespace
}  // namespace zudu::vesk
