#include "foundation/text_routines.h"

#include <gtest/gtest.h>

#include "foundation/shared_state.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"

namespace zudu {
namespace {

using Strings = std::vector<std::u16string>;

std::string Trace(const std::u16string& text) {
    return "input: " + text::ToUtf8(text);
}

TEST(SplitStringTest, DropsEmptyPartsExceptTheLast) {
    struct Case {
        std::u16string text;
        std::u16string separator;
        Strings parts;
    };
    const Case cases[] = {
        {u"p;q;;r;", u";", {u"p", u"q", u"r", u""}},
        {u"", u";", {u""}},
        {u";x", u";", {u"x"}},
        {u";", u";", {u""}},
        {u"a;;b", u";", {u"a", u"b"}},
        {u"a;", u";", {u"a", u""}},
        {u"a,b", u";", {u"a,b"}},
        {u"a--b----c", u"--", {u"a", u"b", u"c"}},
        {u"abc", u"", {u"abc"}},
        {u"释义;解释", u";", {u"释义", u"解释"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(c.text + u" / " + c.separator));
        EXPECT_EQ(SplitString(c.text, c.separator), c.parts);
    }
}

TEST(CharacterTestsTest, HasHighBitCharLooksAtEveryByte) {
    struct Case {
        std::string text;
        bool expected;
    };
    const Case cases[] = {
        {"", false},    {"plain ASCII text", false},       {"\x7f", false}, {"abc\x80", true},
        {"\xff", true}, {text::WideToAnsi(u"中文"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HasHighBitChar(c.text), c.expected);
    }
}

TEST(CharacterTestsTest, IsLatinLettersAcceptsOnlyAsciiLettersBetweenTrimmedEnds) {
    struct Case {
        std::string text;
        bool expected;
    };
    const Case cases[] = {
        {"", true},
        {"   ", true},
        {"Word", true},
        {" \tword\r\n", true},
        {"\x01word\x02", true},
        {"AZaz", true},
        {"ab1", false},
        {"well-known", false},
        {"two words", false},
        {"caf\xe9", false},
        {text::WideToAnsi(u"中"), false},
        {"[", false},
        {"@", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsLatinLetters(c.text), c.expected);
    }
}

TEST(LanguageTablesTest, NameToLcid) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"中文", u"2052"}, {u"英文", u"1033"}, {u"中文繁体", u"1028"}, {u"德语", u"1031"},
        {u"法语", u"1036"}, {u"日语", u"1041"}, {u"韩语", u"1042"},     {u"俄语", u"1049"},
        {u"意语", u"1040"}, {u"西语", u"3082"}, {u"拉丁语", u"1111"},   {u"中文简体", u""},
        {u"英语", u""},     {u"", u""},         {u" 中文", u""},
    };
    for (const auto& [name, lcid] : cases) {
        SCOPED_TRACE(Trace(name));
        EXPECT_EQ(LanguageNameToLcid(name), lcid);
    }
}

TEST(LanguageTablesTest, LcidToName) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"1028", u"中文繁体"}, {u"1031", u"德语"},  {u"1033", u"英文"},
        {u"1036", u"法语"},     {u"1040", u"意语"},  {u"1041", u"日语"},
        {u"1042", u"韩语"},     {u"1049", u"俄语"},  {u"1111", u"拉丁语"},
        {u"2052", u"中文简体"}, {u"3082", u"西语"},  {u"2070", u""},
        {u"5121", u""},         {u"0", u""},         {u"-1", u""},
        {u"+1033", u"英文"},    {u"01033", u"英文"}, {u"-2147483648", u""},
        {u"2147483647", u""},
    };
    for (const auto& [lcid, name] : cases) {
        SCOPED_TRACE(Trace(lcid));
        EXPECT_EQ(LcidToLanguageName(lcid), name);
    }
}

TEST(LanguageTablesTest, TheTablesAreNotInverseForChinese) {
    EXPECT_EQ(LanguageNameToLcid(LcidToLanguageName(u"2052")), u"");
    EXPECT_EQ(LcidToLanguageName(LanguageNameToLcid(u"英文")), u"英文");
}

TEST(LanguageTablesTest, LcidThatIsNoDecimalIntegerRaisesAConversionError) {
    for (const std::u16string lcid : {u"", u"abc", u"20x52", u" 2052", u"2052 ", u"-", u"$804",
                                      u"99999999999", u"2147483648"}) {
        SCOPED_TRACE(Trace(lcid));
        EXPECT_THROW(LcidToLanguageName(lcid), EConvertError);
    }
    try {
        LcidToLanguageName(u"abc");
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_NE(std::string(error.what()).find("'abc'"), std::string::npos) << error.what();
    }
}

TEST(ReplaceTextTest, ReplacesLeftToRightWithoutSearchingTheResultAgain) {
    struct Case {
        std::u16string text, search, replacement, expected;
    };
    const Case cases[] = {
        {u"a.b.c", u".", u"\\.", u"a\\.b\\.c"},
        {u"aa", u"a", u"aa", u"aaaa"},
        {u"aaa", u"aa", u"b", u"ba"},
        {u"abcabc", u"bc", u"", u"aa"},
        {u"", u".", u"\\.", u""},
        {u"no hit", u"x", u"y", u"no hit"},
        {u"unchanged", u"", u"y", u"unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(c.text + u" / " + c.search));
        EXPECT_EQ(ReplaceText(c.text, c.search, c.replacement), c.expected);
    }
}

TEST(EscapeRegExprTest, EscapesTheFifteenMetacharactersOnce) {
    struct Case {
        std::u16string text, expected;
    };
    const Case cases[] = {
        {u"\\$", u"\\\\\\$"},
        {u"\\$()*+.[]?/^{}|", u"\\\\\\$\\(\\)\\*\\+\\.\\[\\]\\?\\/\\^\\{\\}\\|"},
        {u"a+b", u"a\\+b"},
        {u"- <a> #", u"- <a> #"},
        {u"中文", u"中文"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(c.text));
        EXPECT_EQ(EscapeRegExpr(c.text), c.expected);
    }
}

class DocumentListStateTest : public ::testing::Test {
  protected:
    void TearDown() override {
        SearchSummaries.clear();
        FullTextPages.clear();
        FileListPages.clear();
    }
};

TEST_F(DocumentListStateTest, SearchSummaryJoinsTheKeysSummariesInOrder) {
    SearchSummaries = {{u"15", u"first"}, {u"16", u"other"}, {u"15", u"second"}, {u"150", u"x"}};
    EXPECT_EQ(GetSearchSummary(u"15"), u"摘要：first\n\rsecond\n\r");
    EXPECT_EQ(GetSearchSummary(u"16"), u"摘要：other\n\r");
    EXPECT_EQ(GetSearchSummary(u"1"), u"摘要：");
    EXPECT_EQ(GetSearchSummary(u""), u"摘要：");
}

TEST_F(DocumentListStateTest, SearchSummaryWithoutRecordsIsTheLabelAlone) {
    EXPECT_EQ(GetSearchSummary(u"15"), u"摘要：");
}

TEST_F(DocumentListStateTest, MapPageNumberKeepsMapsOrRejectsThePage) {
    FullTextPages = {1, 2};
    FileListPages = {3, 4};
    struct Case {
        std::u16string page;
        bool plain;
        std::u16string mapped;
    };
    const Case cases[] = {
        {u"1", false, u"1"},  {u"2", false, u"2"},  {u"3", true, u"1"},    {u"4", true, u"2"},
        {u"7", false, u"-1"}, {u"0", false, u"-1"}, {u"-1", false, u"-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(c.page));
        std::u16string page = c.page;
        EXPECT_EQ(MapPageNumber(page), c.plain);
        EXPECT_EQ(page, c.mapped);
    }
}

TEST_F(DocumentListStateTest, MapPageNumberWithoutPagesRejectsEveryPage) {
    std::u16string page = u"1";
    EXPECT_FALSE(MapPageNumber(page));
    EXPECT_EQ(page, u"-1");
}

TEST_F(DocumentListStateTest, MapPageNumberOfNoNumberRaisesAndKeepsThePage) {
    FullTextPages = {1};
    for (const std::u16string text : {u"", u"x", u"1a", u"１"}) {
        SCOPED_TRACE(Trace(text));
        std::u16string page = text;
        EXPECT_THROW(MapPageNumber(page), EConvertError);
        EXPECT_EQ(page, text);
    }
}

TEST(StripPrefixTest, GivesTheFirstSegmentAfterThePrefix) {
    const std::u16string prefix = u"http://h/f/";
    struct Case {
        std::u16string address, expected;
    };
    const Case cases[] = {
        {u"http://h/f/58/abc", u"58"},
        {u"http://h/f//58/abc", u"58"},
        {u"http://h/f/58", u"58"},
        {u"http://h/f/58\\abc", u"58"},
        {u"http://h/f/\\58\\abc", u"58"},
        {u"http://h/f/58\\a/b", u"58\\a"},
        {u"http://h/f/", u""},
        {u"http://h/f//", u""},
        {u"http://h", u""},
        {u"ftp://x/y/z/58/abc", u"58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(c.address));
        EXPECT_EQ(StripPrefix(c.address, prefix), c.expected);
    }
}

TEST(PageCountTest, CeilingOfItemsPerPageButAtLeastOne) {
    const std::pair<int, int> cases[] = {{0, 1},  {1, 1},  {9, 1},  {10, 1}, {11, 2},
                                         {20, 2}, {21, 3}, {-5, 1}, {-9, 1}};
    for (const auto& [items, pages] : cases) {
        SCOPED_TRACE(items);
        EXPECT_EQ(PageCount(items, 10), pages);
    }
}

TEST(PageCountTest, NoItemsPerPageIsADivisionError) {
    EXPECT_THROW(PageCount(5, 0), std::domain_error);
}

TEST(PercentEncodingTest, MembersDifferOnlyInKeptPunctuation) {
    struct Case {
        std::u16string text;
        std::string session, search, login, ansi;
    };
    const Case cases[] = {
        {u"a+b c", "a+b%20c", "a+b%20c", "a%2Bb%20c", "a%2Bb%20c"},
        {u"a@b", "a@b", "a%40b", "a%40b", "a%40b"},
        {u"~", "%7E", "%7E", "%7E", "%7E"},
        {u"AZaz09", "AZaz09", "AZaz09", "AZaz09", "AZaz09"},
        {u"!$'()*,-._", "!$'()*,-._", "!$'()*,-._", "!$'()*,-._", "!$'()*,-._"},
        {u"\"#%&/:;<=>?[\\]^`{|}", "%22%23%25%26%2F%3A%3B%3C%3D%3E%3F%5B%5C%5D%5E%60%7B%7C%7D",
         "%22%23%25%26%2F%3A%3B%3C%3D%3E%3F%5B%5C%5D%5E%60%7B%7C%7D",
         "%22%23%25%26%2F%3A%3B%3C%3D%3E%3F%5B%5C%5D%5E%60%7B%7C%7D",
         "%22%23%25%26%2F%3A%3B%3C%3D%3E%3F%5B%5C%5D%5E%60%7B%7C%7D"},
        {u"\n\t\x7f", "%0A%09%7F", "%0A%09%7F", "%0A%09%7F", "%0A%09%7F"},
        {u"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(c.text));
        EXPECT_EQ(UrlEncodeUtf8Session(c.text), c.session);
        EXPECT_EQ(UrlEncodeUtf8Search(c.text), c.search);
        EXPECT_EQ(UrlEncodeUtf8Login(c.text), c.login);
        EXPECT_EQ(UrlEncodeAnsi(text::WideToAnsi(c.text)), c.ansi);
    }
}

TEST(PercentEncodingTest, Utf8MembersEncodeEachUtf16UnitByItself) {
    struct Case {
        std::u16string text;
        std::string encoded;
    };
    const Case cases[] = {
        {u"中", "%E4%B8%AD"},
        {u"é", "%C3%A9"},
        {u"\U0001F600", "%ED%A0%BD%ED%B8%80"},  // each half of the pair as three bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(c.text));
        EXPECT_EQ(UrlEncodeUtf8Session(c.text), c.encoded);
        EXPECT_EQ(UrlEncodeUtf8Search(c.text), c.encoded);
        EXPECT_EQ(UrlEncodeUtf8Login(c.text), c.encoded);
    }
}

TEST(PercentEncodingTest, AnsiMemberEncodesTheBytesAsTheyAre) {
    EXPECT_EQ(UrlEncodeAnsi(text::WideToAnsi(u"中")), "%D6%D0");
    EXPECT_EQ(UrlEncodeAnsi("\xab\x80"), "%AB%80");
    EXPECT_EQ(UrlEncodeAnsi(std::string("a\0b", 3)), "a%00b");
}

}  // namespace
}  // namespace zudu
