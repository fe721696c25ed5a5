#include "platform/word/find_pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/utf8.h"

namespace zudu::word {
namespace {

constexpr std::size_t kAll = std::u16string::npos;

struct FindCase {
    const char* name;
    std::u16string text;
    std::u16string pattern;
    FindOptions options;
    std::optional<std::u16string> found;  // the matched text, or nothing
};

void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr FindOptions kLiteral{};
constexpr FindOptions kCase{.matchCase = true};
constexpr FindOptions kWhole{.matchWholeWord = true};
constexpr FindOptions kWild{.matchWildcards = true};

std::optional<std::u16string> FoundText(const FindCase& c) {
    const std::optional<TextMatch> match = FindInText(c.text, c.pattern, c.options, 0, kAll);
    if (!match) {
        return std::nullopt;
    }
    return c.text.substr(match->start, match->end - match->start);
}

class FindCases : public testing::TestWithParam<FindCase> {};

TEST_P(FindCases, FindsWhatWordFinds) {
    const FindCase& c = GetParam();
    const std::optional<std::u16string> found = FoundText(c);
    ASSERT_EQ(found.has_value(), c.found.has_value())
        << (found ? text::ToUtf8(*found) : std::string("nothing"));
    if (found) {
        EXPECT_EQ(text::ToUtf8(*found), text::ToUtf8(*c.found));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Literal, FindCases,
    testing::Values(
        FindCase{"IgnoresCaseByDefault", u"The Bank", u"bank", kLiteral, u"Bank"},
        FindCase{"MatchCaseRefusesOtherCase", u"The Bank", u"bank", kCase, std::nullopt},
        FindCase{"MatchCaseFindsSameCase", u"bank Bank", u"Bank", kCase, u"Bank"},
        FindCase{"FoldsAccentedLatin", u"une école", u"ÉCOLE", kLiteral, u"école"},
        FindCase{"FoldsCyrillic", u"миР", u"МИР", kLiteral, u"миР"},
        FindCase{"FoldsGreek", u"ΣΟΦΊΑ", u"σοφία", kLiteral, u"ΣΟΦΊΑ"},
        FindCase{"FoldsFullWidthLatin", u"ｗｏｒｄ", u"ＷＯＲＤ", kLiteral, u"ｗｏｒｄ"},
        FindCase{"FindsChinese", u"我们使用翻译", u"翻译", kLiteral, u"翻译"},
        FindCase{"TakesMetacharactersLiterally", u"x a.b*c(? y", u"a.b*c(?", kLiteral, u"a.b*c(?"},
        FindCase{"TakesBackslashLiterally", u"C:\\dir", u"\\d", kLiteral, u"\\d"},
        FindCase{"TakesCaretCodesLiterally", u"a\rb ^p", u"^p", kLiteral, u"^p"},
        FindCase{"MatchesAcrossParagraphMark", u"end.\rNext", u"end.\rnext", kLiteral,
                 u"end.\rNext"},
        FindCase{"EmptyFindTextFindsNothing", u"abc", u"", kLiteral, std::nullopt},
        FindCase{"NoMatch", u"abc", u"abd", kLiteral, std::nullopt},
        FindCase{"LoneSurrogateInText",
                 u"a\xD800"
                 u"bank",
                 u"bank", kLiteral, u"bank"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    WholeWord, FindCases,
    testing::Values(
        FindCase{"NotInsideLongerWord", u"banking", u"bank", kWhole, std::nullopt},
        FindCase{"NotAtEndOfLongerWord", u"riverbank", u"bank", kWhole, std::nullopt},
        FindCase{"BeforePunctuation", u"banking, bank.", u"bank", kWhole, u"bank"},
        FindCase{"AtTextEdges", u"bank", u"bank", kWhole, u"bank"},
        FindCase{"HyphenSeparatesWords", u"bank-account", u"bank", kWhole, u"bank"},
        FindCase{"UnderscoreJoinsWords", u"bank_account", u"bank", kWhole, std::nullopt},
        FindCase{"DigitJoinsWords", u"bank2", u"bank", kWhole, std::nullopt},
        FindCase{"ApostropheSeparatesWords", u"bank's", u"bank", kWhole, u"bank"},
        FindCase{"AccentedLetterJoinsWords", u"bankä", u"bank", kWhole, std::nullopt},
        FindCase{"CjkNextToLatinIsBoundary", u"使用bank账户", u"bank", kWhole, u"bank"},
        FindCase{"HyphenatedWordNotInLonger", u"e-mails", u"e-mail", kWhole, std::nullopt},
        FindCase{"HyphenatedWordAlone", u"e-mails or e-mail,", u"e-mail", kWhole, u"e-mail"},
        FindCase{"HyphenatedWordWithoutWholeWord", u"e-mails", u"e-mail", kLiteral, u"e-mail"},
        FindCase{"SkipsPartialToLaterWhole", u"Banking BANK", u"bank", kWhole, u"BANK"},
        FindCase{"TextWithBlanksAtParagraphEnd", u"a first line\rnext", u"first line", kWhole,
                 u"first line"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Wildcards, FindCases,
    testing::Values(
        FindCase{"QuestionMarkIsOneCharacter", u"bg bag", u"b?g", kWild, u"bag"},
        FindCase{"QuestionMarkTakesSurrogatePair", u"a\U0001F600b", u"a?b", kWild, u"a\U0001F600b"},
        FindCase{"StarIsShortest", u"<}x<0} y <0}", u"\\<\\}*\\<0\\}", kWild, u"<}x<0}"},
        FindCase{"StarCrossesParagraphs", u"{0>a\rb<}", u"\\{0*\\<\\}", kWild, u"{0>a\rb<}"},
        FindCase{"StarMayBeEmpty", u"{0><}", u"\\{0\\>*\\<\\}", kWild, u"{0><}"},
        FindCase{"SetOfCharacters", u"cut cat", u"c[ao]t", kWild, u"cat"},
        FindCase{"RangeOfCharacters", u"A1 b7", u"[a-z][0-9]", kWild, u"b7"},
        FindCase{"NegatedSet", u"cat cut", u"c[!a]t", kWild, u"cut"},
        FindCase{"NegatedRangeTakesSurrogatePair", u"x\U0001F600y", u"x[!a-z]y", kWild,
                 u"x\U0001F600y"},
        FindCase{"EscapedCharactersInSet", u"a]b a-b", u"a[\\]\\-]b", kWild, u"a]b"},
        FindCase{"CaretCodeInSet", u"a\tb", u"a[^9]b", kWild, u"a\tb"},
        FindCase{"WordStart", u"winter international", u"<(inter)", kWild, u"inter"},
        FindCase{"WordEnd", u"banking bank", u"bank>", kWild, u"bank"},
        FindCase{"WordStartAndEnd", u"banking bank", u"<bank>", kWild, u"bank"},
        FindCase{"AtIsOneOrMore", u"lt loot", u"lo@t", kWild, u"loot"},
        FindCase{"AtRepeatsSetAsFarAsItCan", u"no 12345 x", u"[0-9]@", kWild, u"12345"},
        FindCase{"AtRepeatsGroup", u"abababx", u"(ab)@x", kWild, u"abababx"},
        FindCase{"ExactCount", u"12 1234", u"[0-9]{3}", kWild, u"123"},
        FindCase{"AtLeastCount", u"1 22 333", u"<[0-9]{2,}>", kWild, u"22"},
        FindCase{"CountRange", u"1 22 333 4444", u"<[0-9]{3,4}>", kWild, u"333"},
        FindCase{"CountAfterSurrogatePairRepeatsWholePair", u"\U0001F600\U0001F600",
                 u"\U0001F600{2}", kWild, u"\U0001F600\U0001F600"},
        FindCase{"BackReferenceInFindText", u"ab aa", u"(a)\\1", kWild, u"aa"},
        FindCase{"CaseSensitiveWhateverMatchCaseSays", u"Bank bank", u"bank", kWild, u"bank"},
        FindCase{"CaseSensitiveRefuses", u"Bank", u"bank", kWild, std::nullopt},
        FindCase{"WholeWordIgnored", u"banking", u"bank",
                 FindOptions{.matchWholeWord = true, .matchWildcards = true}, u"bank"},
        FindCase{"CaretCodeIsCharacter", u"a\rb", u"a^13b", kWild, u"a\rb"},
        FindCase{"BackslashMakesAnyCharacterLiteral", u"$1+2.0/3^4|x", u"\\$1\\+2\\.0\\/3\\^4\\|x",
                 kWild, u"$1+2.0/3^4|x"},
        FindCase{"EscapedDotIsNoWildcard", u"a-b a.b", u"a\\.b", kWild, u"a.b"},
        FindCase{"PlainDotIsLiteralToo", u"axb a.b", u"a.b", kWild, u"a.b"},
        FindCase{"ExclamationOutsideSetIsLiteral", u"hi! ho", u"i!", kWild, u"i!"},
        FindCase{"OpenMark", u"text {0>src", u"\\{0\\>", kWild, u"{0>"},
        FindCase{"MiddleToCloseMark", u"{0>s<}e{>t <0}", u"\\{\\>*\\<0\\}", kWild, u"{>t <0}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindInText, ForwardTakesSmallestStartFromTheGivenPosition) {
    const std::u16string text = u"bank bank bank";
    const auto match = FindInText(text, u"bank", kLiteral, 1, kAll);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->start, 5u);
    EXPECT_EQ(match->end, 9u);
}

TEST(FindInText, BackwardTakesLargestStartBeforeTheEnd) {
    const std::u16string text = u"bank bank bank";
    const FindOptions backward{.forward = false};
    const auto match = FindInText(text, u"bank", backward, 0, 13);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->start, 5u);  // the third one would end beyond 13
}

TEST(FindInText, BackwardFindsAMatchFarBehindTheInsertionPoint) {
    const std::u16string text =
        u"{0>first<}" + std::u16string(5000, u'x') + u"{0>second<}" + std::u16string(20000, u'y');
    const FindOptions backward{.matchWildcards = true, .forward = false};
    const auto nearest = FindInText(text, u"\\{0\\>", backward, 0, text.size());
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->start, 5010u);
    const auto earlier = FindInText(text, u"\\{0\\>", backward, 0, 5010);
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->start, 0u);
    EXPECT_FALSE(FindInText(text, u"\\{0\\>", backward, 1, 5010));
}

TEST(FindInText, BackwardOverlappingMatchesTakeTheLastStart) {
    const FindOptions backward{.forward = false};
    const auto match = FindInText(u"aaaa", u"aa", backward, 0, kAll);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->start, 2u);
}

// Forward and backward search over random ranges agree with a plain scan of the text; the
// texts are long enough for the backward search to widen its stretch several times.
TEST(FindInText, AgreesWithAPlainScanInBothDirections) {
    std::mt19937 random(4096);
    std::uniform_int_distribution<int> coin(0, 9);
    std::uniform_int_distribution<std::size_t> position(0, 3000);
    for (int round = 0; round < 300; ++round) {
        std::u16string text(position(random), u'a');
        for (char16_t& unit : text) {
            unit = coin(random) == 0 ? u'b' : u'a';
        }
        const std::u16string pattern = round % 2 == 0 ? u"ba" : u"bab";
        std::size_t from = position(random);
        std::size_t to = position(random);
        const std::size_t clippedTo = std::min(to, text.size());
        std::optional<std::size_t> first;
        std::optional<std::size_t> last;
        for (std::size_t start = from; start + pattern.size() <= clippedTo; ++start) {
            if (text.compare(start, pattern.size(), pattern) == 0) {
                first = first.value_or(start);
                last = start;
            }
        }
        const FindOptions backward{.matchCase = true, .forward = false};
        const auto forwardMatch = FindInText(text, pattern, kCase, from, to);
        const auto backwardMatch = FindInText(text, pattern, backward, from, to);
        ASSERT_EQ(forwardMatch.has_value(), first.has_value()) << round;
        ASSERT_EQ(backwardMatch.has_value(), last.has_value()) << round;
        if (first) {
            EXPECT_EQ(forwardMatch->start, *first) << round;
            EXPECT_EQ(backwardMatch->start, *last) << round;
        }
    }
}

TEST(FindInText, MatchMustLieInsideTheRange) {
    const std::u16string text = u"xx bank yy";
    EXPECT_FALSE(FindInText(text, u"bank", kLiteral, 4, kAll));  // starts before `from`
    EXPECT_FALSE(FindInText(text, u"bank", kLiteral, 0, 6));     // ends after `to`
    EXPECT_TRUE(FindInText(text, u"bank", kLiteral, 3, 7));
    EXPECT_FALSE(FindInText(text, u"bank", kLiteral, 7, 3));  // an empty range
    EXPECT_FALSE(FindInText(text, u"bank", kLiteral, 50, 60));
}

TEST(FindInText, WordEdgesLookAtTextOutsideTheRange) {
    // A range that starts or ends inside a word: the letters outside it still join the word.
    const std::u16string text = u"xbanky";
    EXPECT_FALSE(FindInText(text, u"bank", kWhole, 1, kAll));
    EXPECT_FALSE(FindInText(text, u"<bank", kWild, 1, kAll));
    EXPECT_FALSE(FindInText(text, u"bank", kWhole, 0, 5));
    EXPECT_FALSE(FindInText(text, u"bank>", kWild, 0, 5));
    EXPECT_FALSE(
        FindInText(text, u"bank", FindOptions{.matchWholeWord = true, .forward = false}, 0, 5));
    EXPECT_TRUE(FindInText(text, u"bank", kLiteral, 1, 5));
}

TEST(FindInText, RepeatsStopAtTheEndOfTheRange) {
    // "@" would take every digit; inside the range it takes those the range holds.
    const std::u16string text = u"n 12345";
    const auto match = FindInText(text, u"[0-9]@", kWild, 0, 5);
    ASSERT_TRUE(match);
    EXPECT_EQ(text.substr(match->start, match->end - match->start), u"123");
}

TEST(FindInText, ReportsGroups) {
    const std::u16string text = u"name: value";
    const auto match = FindInText(text, u"(<*>): (<*>)", kWild, 0, kAll);
    ASSERT_TRUE(match);
    ASSERT_EQ(match->groups.size(), 2u);
    EXPECT_TRUE(match->groups[0].matched);
    EXPECT_EQ(text.substr(match->groups[0].start, match->groups[0].end - match->groups[0].start),
              u"name");
    EXPECT_EQ(text.substr(match->groups[1].start, match->groups[1].end - match->groups[1].start),
              u"value");  // "*" stops at the first word end
}

TEST(FindAll, ReplaceAllMatchesDoNotOverlap) {
    const TextFinder finder(u"aa", kLiteral);
    const std::vector<TextMatch> matches = finder.FindAll(u"aaaaa", 0, kAll);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].start, 0u);
    EXPECT_EQ(matches[1].start, 2u);
}

TEST(FindAll, FindsEveryWholeSegmentOfAStory) {
    const std::u16string story =
        u"{0>One.<}谷歌翻译{>一。 <0}\r{0>Two.<}谷歌翻译{>二。 <0}\rplain\r";
    const TextFinder finder(u"\\{0*\\<0\\}", kWild);
    const std::vector<TextMatch> matches = finder.FindAll(story, 0, kAll);
    ASSERT_EQ(matches.size(), 2u);
    std::u16string remaining;
    std::size_t kept = 0;
    for (const TextMatch& match : matches) {
        remaining += story.substr(kept, match.start - kept);
        kept = match.end;
    }
    remaining += story.substr(kept);
    EXPECT_EQ(remaining, u"\r\rplain\r");
}

// How the paragraph annotation searches for a long paragraph: its first and last 100 characters
// with regular-expression metacharacters escaped, joined by "*".
std::u16string EscapeLikeTheAnnotation(std::u16string_view text) {
    std::u16string escaped;
    for (char16_t unit : text) {
        if (std::u16string_view(u"\\$()*+.[]?/^{}|").find(unit) != std::u16string_view::npos) {
            escaped += u'\\';
        }
        escaped += unit;
    }
    return escaped;
}

std::u16string LongParagraphPattern(std::u16string_view paragraph) {
    return EscapeLikeTheAnnotation(paragraph.substr(0, 100)) + u"*" +
           EscapeLikeTheAnnotation(paragraph.substr(paragraph.size() - 100));
}

std::u16string ParagraphOf(std::size_t length, std::u16string_view filler) {
    std::u16string paragraph;
    while (paragraph.size() < length) {
        paragraph += filler;
    }
    paragraph.resize(length);
    return paragraph;
}

TEST(LongParagraphSearch, FindsA221CharacterParagraphWithEscapedMetacharacters) {
    const std::u16string paragraph =
        ParagraphOf(221, u"Costs (net) were $3.5m [est.] + tax? See a/b, x^2, {c} | d\\e. ");
    const std::u16string story = u"Intro.\r" + paragraph + u"\rMiddle.\r" + paragraph + u"\r";
    const std::u16string pattern = LongParagraphPattern(paragraph);
    ASSERT_LE(pattern.size(), kMaxFindTextLength);

    const TextFinder finder(pattern, FindOptions{.matchWholeWord = true, .matchWildcards = true});
    const std::vector<TextMatch> matches = finder.FindAll(story, 0, kAll);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].start, 7u);
    EXPECT_EQ(matches[0].end, 7u + 221u);
    EXPECT_EQ(story.substr(matches[1].start, matches[1].end - matches[1].start), paragraph);
}

// A Find text searched again is compiled to machine code, whose backtracking stack a "*" over a
// long span outgrows; the compiled search must still find what the interpreted one finds.
TEST(LongParagraphSearch, CompiledSearchFindsAcrossLongSpans) {
    for (const std::size_t span : {std::size_t{4500}, std::size_t{200000}}) {
        const std::u16string text = u"a bank" + std::u16string(span, u'x') + u"ZEND.";
        for (const bool toMachineCode : {false, true}) {
            const TextFinder finder(u"bank*ZEND", kWild, toMachineCode);
            std::optional<TextMatch> match;
            ASSERT_NO_THROW(match = finder.Find(text, 0, kAll)) << span << " " << toMachineCode;
            ASSERT_TRUE(match) << span << " " << toMachineCode;
            EXPECT_EQ(match->start, 2u);
            EXPECT_EQ(match->end, text.size() - 1);
        }
    }
}

TEST(LongParagraphSearch, ParagraphOf220CharactersIsFoundLiterally) {
    const std::u16string paragraph = ParagraphOf(220, u"plain words (and some marks). ");
    const std::u16string story = u"a\r" + paragraph + u"\r";
    const auto match = FindInText(story, paragraph, kWhole, 0, kAll);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->start, 2u);
}

TEST(LongParagraphSearch, TooManyEscapesExceedTheFindTextLimit) {
    const std::u16string paragraph = ParagraphOf(300, u"a.b.");
    const std::u16string pattern = LongParagraphPattern(paragraph);
    ASSERT_GT(pattern.size(), kMaxFindTextLength);
    try {
        TextFinder(pattern, kWild);
        FAIL() << "a Find text over the limit was taken";
    } catch (const FindPatternError& error) {
        EXPECT_NE(std::string(error.what()).find("255"), std::string::npos) << error.what();
    }
}

TEST(FindTextLimit, HoldsAt255Characters) {
    const std::u16string text(300, u'a');
    EXPECT_NO_THROW(FindInText(text, std::u16string(255, u'a'), kLiteral, 0, kAll));
    EXPECT_THROW(FindInText(text, std::u16string(256, u'a'), kLiteral, 0, kAll), FindPatternError);
    EXPECT_THROW(FindInText(text, std::u16string(256, u'a'), kWild, 0, kAll), FindPatternError);
}

struct InvalidCase {
    const char* name;
    std::u16string pattern;
};

class InvalidWildcards : public testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidWildcards, ThrowReadableError) {
    const InvalidCase& c = GetParam();
    try {
        TextFinder(c.pattern, kWild);
        FAIL() << "accepted";
    } catch (const FindPatternError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(text::ToUtf8(c.pattern)), std::string::npos) << message;
        EXPECT_NE(message.find("不是有效的通配符表达式"), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, InvalidWildcards,
    testing::Values(InvalidCase{"TrailingBackslash", u"ab\\"}, InvalidCase{"UnclosedGroup", u"(ab"},
                    InvalidCase{"UnopenedGroup", u"ab)"}, InvalidCase{"UnclosedSet", u"[abc"},
                    InvalidCase{"EmptySet", u"a[]"}, InvalidCase{"BackwardRange", u"[z-a]"},
                    InvalidCase{"AtWithNothingBefore", u"@a"}, InvalidCase{"AtAfterStar", u"a*@"},
                    InvalidCase{"AtAfterAt", u"a@@"}, InvalidCase{"CountWithNothingBefore", u"{2}"},
                    InvalidCase{"UnclosedCount", u"a{2"}, InvalidCase{"BackwardCount", u"a{3,1}"},
                    InvalidCase{"CountWithoutNumber", u"a{,3}"},
                    InvalidCase{"StrayClosingBracket", u"a]"},
                    InvalidCase{"StrayClosingBrace", u"a}"},
                    InvalidCase{"UnknownCaretCode", u"a^q"},
                    InvalidCase{"ReferenceToMissingGroup", u"(a)\\2"},
                    InvalidCase{"ReferenceBeforeGroup", u"\\1(a)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InvalidWildcards, LiteralSearchTakesTheSameTextsAsTheyAre) {
    for (std::u16string pattern : {u"ab\\", u"(ab", u"[z-a]", u"@a", u"a^q"}) {
        const std::u16string text = u"x " + pattern + u" y";
        EXPECT_TRUE(FindInText(text, pattern, kLiteral, 0, kAll)) << text::ToUtf8(pattern);
    }
}

struct ReplacementCase {
    const char* name;
    std::u16string replacement;
    bool wildcards;
    std::u16string expected;
};

class Replacements : public testing::TestWithParam<ReplacementCase> {};

TEST_P(Replacements, Expand) {
    const ReplacementCase& c = GetParam();
    // "key=value" with the groups (key) and (value); a third group took part in no match.
    const std::u16string text = u"<< key=value >>";
    const TextMatch match{3, 12, {{true, 3, 6}, {true, 7, 12}, {false, 0, 0}}};
    EXPECT_EQ(text::ToUtf8(ExpandReplacement(c.replacement, text, match, c.wildcards)),
              text::ToUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Replacements,
    testing::Values(ReplacementCase{"Empty", u"", true, u""},
                    ReplacementCase{"Plain", u"new", false, u"new"},
                    ReplacementCase{"FoundText", u"[^&]", false, u"[key=value]"},
                    ReplacementCase{"ParagraphMark", u"a^pb", false, u"a\rb"},
                    ReplacementCase{"TabAndLineBreak", u"^t^l", false, u"\t\v"},
                    ReplacementCase{"Caret", u"x^^2", true, u"x^2"},
                    ReplacementCase{"CharacterCode", u"^65^13", false, u"A\r"},
                    ReplacementCase{"GroupsSwapped", u"\\2=\\1", true, u"value=key"},
                    ReplacementCase{"UnmatchedGroupIsEmpty", u"[\\3]", true, u"[]"},
                    ReplacementCase{"GroupBeyondPatternIsEmpty", u"[\\9]", true, u"[]"},
                    ReplacementCase{"EscapedBackslash", u"a\\\\b", true, u"a\\b"},
                    ReplacementCase{"EscapedCaret", u"a\\^b", true, u"a^b"},
                    ReplacementCase{"BackslashIsLiteralWithoutWildcards", u"\\1", false, u"\\1"},
                    ReplacementCase{"TrailingBackslashStays", u"a\\", true, u"a\\"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Replacements, RefuseUnknownCaretCodesAndOverlongTexts) {
    const TextMatch match{0, 1};
    EXPECT_THROW(ExpandReplacement(u"^q", u"x", match, false), FindPatternError);
    EXPECT_THROW(ExpandReplacement(u"a^", u"x", match, true), FindPatternError);
    EXPECT_THROW(ExpandReplacement(std::u16string(256, u'r'), u"x", match, false),
                 FindPatternError);
    EXPECT_EQ(ExpandReplacement(std::u16string(255, u'r'), u"x", match, false).size(), 255u);
}

TEST(EscapeWildcardText, FindsExactlyTheTextItEscapes) {
    const std::vector<std::u16string> texts = {u"<b>bold</b>", u"mail me at a@b.com!",
                                               u"[x] {1} (y)? *z^ \\", u"range [a-z] ^p",
                                               u"{0>src<}name{>tr <0}"};
    for (const std::u16string& literal : texts) {
        const std::u16string story = u"before " + literal + u" after";
        const auto match = FindInText(story, EscapeWildcardText(literal), kWild, 0, kAll);
        ASSERT_TRUE(match) << text::ToUtf8(literal);
        EXPECT_EQ(match->start, 7u);
        EXPECT_EQ(match->end, 7u + literal.size());
    }
}

}  // namespace
}  // namespace zudu::word
