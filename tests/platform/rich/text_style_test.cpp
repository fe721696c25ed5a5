/*
 * Tests TextStyle comparison and copying, the TextStyleCollection that numbers styles by insertion
 * and looks up an equal one, the eleven styles MakeMainWindowStyles builds, and IsSystemColor.
 * Equality covers look and link behaviour but leaves StyleName and Standard out, and FindSuchStyle
 * relies on that same comparison.
 */
#include "platform/rich/text_style.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/rich/main_window_styles.h"
#include "platform/rich/text_style_collection.h"

namespace zudu::rich {
namespace {

TEST(TextStyleTest, EqualityCoversEveryPropertyOfLookAndBehaviour) {
    struct Change {
        const char* property;
        std::function<void(TextStyle&)> apply;
        bool stillEqual;
    };
    const Change changes[] = {
        {"FontName", [](TextStyle& s) { s.FontName = u"宋体"; }, false},
        {"Charset", [](TextStyle& s) { s.Charset = GB2312_CHARSET; }, false},
        {"Size", [](TextStyle& s) { s.Size = 9; }, false},
        {"Style", [](TextStyle& s) { s.Style = fsStrikeOut; }, false},
        {"Color", [](TextStyle& s) { s.Color = clGradientActiveCaption; }, false},
        {"HoverColor", [](TextStyle& s) { s.HoverColor = clFuchsia; }, false},
        {"Jump", [](TextStyle& s) { s.Jump = true; }, false},
        {"JumpCursor", [](TextStyle& s) { s.JumpCursor = crUpArrow; }, false},
        {"Unicode", [](TextStyle& s) { s.Unicode = false; }, false},
        {"StyleName", [](TextStyle& s) { s.StyleName = u"Heading"; }, true},
        {"Standard", [](TextStyle& s) { s.Standard = false; }, true},
    };
    const TextStyle original;
    // Each change is applied to a copy of the default style, and the comparison is checked both
    // ways, so IsEqual must be symmetric.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.property);
        TextStyle changed = original;
        change.apply(changed);
        EXPECT_EQ(changed.IsEqual(original), change.stillEqual);
        EXPECT_EQ(original.IsEqual(changed), change.stillEqual);
    }
}

TEST(TextStyleTest, AssignTakesOverEveryProperty) {
    TextStyle source;
    source.StyleName = u"Jump";
    source.FontName = u"宋体";
    source.Charset = GB2312_CHARSET;
    source.Size = 9;
    source.Style = fsBold | fsItalic;
    source.Color = clBlue;
    source.HoverColor = 0x00D900;
    source.Jump = true;
    source.JumpCursor = crHelp;
    source.Standard = false;
    source.Unicode = false;
    TextStyle target;
    // Assign copies the name and Standard too, though IsEqual ignores both, hence the separate
    // checks.
    target.Assign(source);
    EXPECT_TRUE(target.IsEqual(source));
    EXPECT_EQ(target.StyleName, u"Jump");
    EXPECT_FALSE(target.Standard);
}

TEST(TextStyleCollectionTest, StylesAreNumberedInTheOrderTheyWereAdded) {
    TextStyleCollection styles;
    EXPECT_EQ(styles.Count(), 0);
    styles.Add().Size = 8;
    TextStyle& first = styles[0];
    for (int i = 1; i < 100; ++i)
        styles.Add().Size = 8 + i;
    EXPECT_EQ(styles.Count(), 100);
    EXPECT_EQ(styles[42].Size, 50);
    // The reference taken after the first Add must still point at style 0 after 99 more, so the
    // collection must not move stored styles as it grows.
    EXPECT_EQ(&first, &styles[0]);  // earlier styles stay where they were
}

TEST(TextStyleCollectionTest, NumbersOutsideTheSetAreRefused) {
    TextStyleCollection styles;
    styles.Add();
    const TextStyleCollection& constStyles = styles;
    // Below zero, one past the end of a one-style set, and far past it, through both the mutable
    // and the const index operator.
    for (int styleNo : {-1, 1, 7}) {
        EXPECT_THROW(styles[styleNo], std::out_of_range);
        EXPECT_THROW(constStyles[styleNo], std::out_of_range);
    }
}

TEST(TextStyleCollectionTest, FindSuchStyleLooksAtTheBaseFirstThenInAscendingOrder) {
    TextStyleCollection styles;
    TextStyle wanted;
    wanted.Size = 9;
    styles.Add();                           // 0: other
    styles.Add().Assign(wanted);            // 1: equal
    styles.Add();                           // 2: other
    styles.Add().Assign(wanted);            // 3: equal
    styles[3].StyleName = u"another name";  // names do not count
    // Base 3 is itself equal and is returned; base 0 and 2 are not, so the search falls to the
    // lowest equal number, 1. Bases -1 and 99 lie outside the set and likewise yield 1.
    EXPECT_EQ(styles.FindSuchStyle(3, wanted), 3);
    EXPECT_EQ(styles.FindSuchStyle(0, wanted), 1);
    EXPECT_EQ(styles.FindSuchStyle(2, wanted), 1);
    EXPECT_EQ(styles.FindSuchStyle(-1, wanted), 1);
    EXPECT_EQ(styles.FindSuchStyle(99, wanted), 1);
    wanted.Size = 30;
    // With size 30 no style matches and the result is -1, as it is for an empty collection.
    EXPECT_EQ(styles.FindSuchStyle(0, wanted), -1);
    EXPECT_EQ(TextStyleCollection().FindSuchStyle(0, wanted), -1);
}

TEST(MainWindowStylesTest, ElevenGb2312UnicodeStylesAsTheResultPanesUseThem) {
    struct Row {
        std::u16string name, font;
        int size;
        TFontStyles style;
        TColor color;
        bool jump;
    };
    const Row rows[] = {
        {u"Normal text", u"Arial", 12, fsBold, clSilver, false},
        {u"Heading", u"Arial", 9, 0, clGreen, false},
        {u"Exit", u"Arial", 9, fsUnderline, clGreen, false},
        {u"Numbers", u"Arial", 14, fsBold | fsItalic, clWhite, false},
        {u"Jump", u"宋体", 9, fsBold, clBlue, false},
        {u"Jump 2", u"Arial", kDefaultFontSize, fsUnderline, clGreen, true},
        {u"Font Style", u"Arial", 9, fsBold, clGradientActiveCaption, false},
        {u"Font Style", u"Arial", 9, 0, clRed, false},
        {u"Font Style", u"Arial", 14, 0, clRed, false},
        {u"Font Style", u"Arial", 9, 0, clFuchsia, false},
        {u"Font Style", u"Arial", 13, fsBold, clFuchsia, false},
    };
    const TRVStyle rvs = MakeMainWindowStyles();
    ASSERT_EQ(rvs.TextStyles.Count(), 11);
    EXPECT_EQ(rvs.JumpCursor, crHelp);
    // Every style must also carry the GB2312 charset and have Unicode and Standard set.
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const TextStyle& style = rvs.TextStyles[i];
        EXPECT_EQ(style.StyleName, rows[i].name);
        EXPECT_EQ(style.FontName, rows[i].font);
        EXPECT_EQ(style.Size, rows[i].size);
        EXPECT_EQ(style.Style, rows[i].style);
        EXPECT_EQ(style.Color, rows[i].color);
        EXPECT_EQ(style.Jump, rows[i].jump);
        EXPECT_EQ(style.Charset, GB2312_CHARSET);
        EXPECT_TRUE(style.Unicode);
        EXPECT_TRUE(style.Standard);
    }
    // Hover colours and cursors are not in the table, so the styles that set them are checked one
    // by one.
    EXPECT_EQ(rvs.TextStyles[2].HoverColor, clFuchsia);
    EXPECT_EQ(rvs.TextStyles[2].JumpCursor, crUpArrow);
    EXPECT_EQ(rvs.TextStyles[4].HoverColor, 0x00D900u);
}

TEST(ColorsTest, SystemColoursAreMarkedInTheTopByte) {
    EXPECT_TRUE(IsSystemColor(clGradientActiveCaption));
    EXPECT_FALSE(IsSystemColor(clRed));
    EXPECT_FALSE(IsSystemColor(clWhite));
    // clNone must not count as a system colour.
    EXPECT_FALSE(IsSystemColor(clNone));
}

}  // namespace
}  // namespace zudu::rich
