// The pure text rules of the look-up: engine names, language directions, entity decoding.

#include <gtest/gtest.h>

#include "lookup/engine_library.h"
#include "lookup/html_entities.h"
#include "lookup/language_directions.h"

namespace zudu {
namespace {

struct NameCase {
    std::u16string name;
    std::u16string library;
};

TEST(EngineDisplayNameToDll, MapsDisplayNamesAndPassesEverythingElse) {
    const NameCase cases[] = {
        {u"谷歌翻译", u"TransGoogle"},
        {u"百度翻译", u"TransBaidu"},
        {u"网络中国", u"TransWlzg"},
        {u"雅虎翻译", u"TransYahoo"},
        {u"有道翻译", u"TransYoudao"},
        {u"WorldLingo翻译", u"TransWorldLingo"},
        {u"厦门大学翻译", u"TransXiaMen"},
        {u"企业翻译", u"TransVesk"},
        // Library base names and unknown texts pass unchanged; the comparison is exact.
        {u"TransGoogle", u"TransGoogle"},
        {u"worldlingo翻译", u"worldlingo翻译"},
        {u" 谷歌翻译", u" 谷歌翻译"},
        {u"网络中国翻译", u"网络中国翻译"},
        {u"", u""},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(EngineDisplayNameToDll(c.name), c.library);
    }
}

TEST(GetLanguagePairLcids, EveryDirectionOfTheListHasItsPair) {
    ASSERT_EQ(kLanguageDirections.size(), 22u);
    EXPECT_EQ(kLanguageDirections[1].Text, kDefaultLanguageDirection);
    for (const LanguageDirection& direction : kLanguageDirections) {
        std::int32_t src = -1, tar = -1;
        GetLanguagePairLcids(std::u16string(direction.Text), src, tar);
        EXPECT_EQ(src, direction.SrcLcid);
        EXPECT_EQ(tar, direction.TarLcid);
        // Chinese is always on one side.
        EXPECT_TRUE(src == 2052 || tar == 2052);
    }
}

TEST(GetLanguagePairLcids, KnownPairs) {
    struct Case {
        std::u16string text;
        std::int32_t src, tar;
    } cases[] = {
        {u"英->中", 1033, 2052}, {u"中->繁", 2052, 1028}, {u"阿->中", 5121, 2052},
        {u"中->西", 2052, 3082}, {u"葡->中", 2070, 2052},
    };
    for (const Case& c : cases) {
        std::int32_t src = 0, tar = 0;
        GetLanguagePairLcids(c.text, src, tar);
        EXPECT_EQ(src, c.src);
        EXPECT_EQ(tar, c.tar);
    }
}

TEST(GetLanguagePairLcids, UnknownTextLeavesBothValues) {
    for (const std::u16string text :
         {u"", u"英 -> 中", u"英－＞中", u"英-＞中", u"英->中 ", u"en->zh", u"中->中"}) {
        std::int32_t src = 7, tar = 9;
        GetLanguagePairLcids(text, src, tar);
        EXPECT_EQ(src, 7);
        EXPECT_EQ(tar, 9);
    }
}

struct EntityCase {
    std::u16string input;
    std::u16string decoded;
};

TEST(DecodeHtmlEntities, DecodesFourAndFiveCharacterReferencesOnly) {
    const EntityCase cases[] = {
        {u"&#20013;&#25991;", u"中文"},
        {u"&#8220;quoted&#8221;", u"\u201Cquoted\u201D"},
        {u"no references", u"no references"},
        {u"", u""},
        // Every occurrence of a decoded reference goes at once.
        {u"&#20013;-&#20013;", u"中-中"},
        // Two digits, three digits, hexadecimal: left as they stand.
        {u"it&#39;s", u"it&#39;s"},
        {u"&#169; 2026", u"&#169; 2026"},
        {u"&#x4E2D;", u"&#x4E2D;"},
        // Five digits without ";" and a lone "&#" at the end.
        {u"abc&#20013", u"abc&#20013"},
        {u"abc&#", u"abc&#"},
        // An undecodable reference does not stop the ones after it.
        {u"&#39;&#20013;", u"&#39;中"},
        // A leading "$" reads hexadecimal, a sign is allowed, the low 16 bits count.
        {u"&#$4E2D;", u"中"},
        {u"&#+065;", u"A"},
        {u"&#65601;", u"A"},
        // Four digits closed by ";" inside five characters.
        {u"&#0065;x", u"Ax"},
        // Eleven "#" written by the engine itself come back as "&#".
        {u"###########1", u"&#1"},
    };
    for (const EntityCase& c : cases) {
        EXPECT_EQ(DecodeHtmlEntities(c.input), c.decoded)
            << std::string(c.input.begin(), c.input.end());
    }
}

TEST(DecodeHtmlEntities, DecodedAmpersandFormsANewReference) {
    // "&#0038;" is "&", which with the "#20013;" after it makes a reference of its own.
    EXPECT_EQ(DecodeHtmlEntities(u"&#0038;#20013;"), u"中");
    // So does a decoded "#" behind an "&".
    EXPECT_EQ(DecodeHtmlEntities(u"&&#0035;20013;"), u"中");
}

// An engine's answer is outside input: a megabyte of distinct references (which took half a
// minute when every reference was replaced throughout the answer) decodes in one pass.
TEST(DecodeHtmlEntities, AMegabyteOfDistinctReferences) {
    std::u16string answer;
    std::u16string expected;
    for (std::uint32_t number = 10000; answer.size() < 1000000; ++number) {
        const std::string reference = "&#" + std::to_string(number) + ";";
        answer.append(reference.begin(), reference.end());
        // Six digits are more than a reference holds: those stay as they are.
        if (number < 100000)
            expected += static_cast<char16_t>(number & 0xFFFF);
        else
            expected.append(reference.begin(), reference.end());
    }
    EXPECT_EQ(DecodeHtmlEntities(answer), expected);
}

}  // namespace
}  // namespace zudu
