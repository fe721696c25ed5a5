// Text boxes in the full-text walk: collected and translated first, then rebuilt one segment per
// paragraph. The boxes come from a real document that Word wrote, with their text replaced.

#include <QImage>

#include "documents/fulltext/word_text_boxes.h"
#include "platform/win/message_pump.h"
#include "tests/documents/fulltext_test_support.h"
#include "tests/documents/support/text_box_documents.h"

namespace zudu::testing {
namespace {

class FullTextBoxesTest : public FullTextTest {
  protected:
    std::u16string BoxText(int box = 0) { return TextBoxText(App(), box); }
    void PlaceAtMainStart() { PlaceInsertionPoint(0); }
};

TEST_F(FullTextBoxesTest, TwoPlainSentencesBecomeTwoParagraphsOfOneSegmentEach) {
    OpenNew(TextBoxDocument("'First one. Second one'"));
    PlaceAtMainStart();

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Utf8(BoxText()), BoxSegment("First one.", "T(First one.)") +
                                   BoxSegment("Second one.", "T(Second one)") + "\r");
    EXPECT_TRUE(FullyTranslated);
    const nlohmann::json document = CloseAndRead();
    ASSERT_FALSE(document["textboxes"].empty());
    EXPECT_EQ(document["textboxes"][0],
              "{0>First one.<}谷歌翻译{>T(First one.) <0}\n"
              "{0>Second one.<}谷歌翻译{>T(Second one) <0}\n");
    // The main text is walked after the boxes.
    EXPECT_EQ(ParagraphTexts(document).back(), "{0>Main one.<}谷歌翻译{>T(Main one.) <0}");
}

TEST_F(FullTextBoxesTest, BoxesAreTranslatedBeforeTheMainText) {
    OpenNew(TextBoxDocument("'Boxed one.'"));
    PlaceAtMainStart();

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Asked("TransGoogle"), (std::vector<std::string>{"Boxed one.", "Main one."}));
}

TEST_F(FullTextBoxesTest, AHiddenWordNoteIsNeitherSentNorTypedBackVisible) {
    OpenNew(TextBoxDocument("'The bank opened.'"));
    // "bank" carries its note, and the window shows it, as after a word was marked.
    App().ActiveDocument().Shapes().Item(1).Select();
    Sel().Collapse(word::wdCollapseStart);
    Sel().MoveRight(word::wdCharacter, 8);
    Sel().TypeText(u"(河岸)");
    Sel().MoveLeft(word::wdCharacter, 4, word::wdExtend);
    Sel().Font().SetHidden(true);
    App().ActiveWindow().View().SetShowHiddenText(true);
    PlaceAtMainStart();

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Asked("TransGoogle"), (std::vector<std::string>{"The bank opened.", "Main one."}));
    // The rebuilt box is typed from the sentence as the reader sees it.
    EXPECT_EQ(Utf8(BoxText()), BoxSegment("The bank opened.", "T(The bank opened.)") + "\r");
}

TEST_F(FullTextBoxesTest, ABlankBoxGetsNoRecordAndKeepsItsText) {
    OpenNew(TextBoxDocument("'   '"));
    const std::u16string before = BoxText();
    PlaceAtMainStart();

    EXPECT_TRUE(Walk());

    EXPECT_EQ(BoxText(), before);
    EXPECT_EQ(Asked("TransGoogle"), std::vector<std::string>{"Main one."});
}

TEST_F(FullTextBoxesTest, AFullStopAnywhereInTheSourceIsEnough) {
    OpenNew(TextBoxDocument("'Rate 3.5 percent'", "Rate 3.5 percent"));
    PlaceAtMainStart();

    EXPECT_TRUE(Walk());

    // The box tests for a full stop anywhere, the main text only at the end.
    EXPECT_EQ(Utf8(BoxText()), BoxSegment("Rate 3.5 percent", "T(Rate 3.5 percent)") + "\r");
    EXPECT_NE(StoryText().find(u"{0>Rate 3.5 percent.<}"), std::u16string::npos);
}

// A box with an old segment and a plain sentence, in either order.
struct OldAndPlainCase {
    const char* name;
    const char* boxText;
};

void PrintTo(const OldAndPlainCase& c, std::ostream* os) {
    *os << c.name;
}

class FullTextBoxesOldAndPlainTest : public FullTextBoxesTest,
                                     public ::testing::WithParamInterface<OldAndPlainCase> {};

TEST_P(FullTextBoxesOldAndPlainTest, BothAreTranslatedAnewAndWrittenOnce) {
    OpenNew(TextBoxDocument(GetParam().boxText));
    PlaceAtMainStart();

    EXPECT_TRUE(Walk());

    // The marked source keeps the blank in front of its middle mark.
    EXPECT_EQ(Utf8(BoxText()), BoxSegment("Old one. ", "T(Old one.)") +
                                   BoxSegment("Plain one.", "T(Plain one.)") + "\r");
}

INSTANTIATE_TEST_SUITE_P(
    Orders, FullTextBoxesOldAndPlainTest,
    ::testing::Values(
        OldAndPlainCase{"OldSegmentFirst", "'{0>Old one. <}百度翻译{>旧的 <0}Plain one.'"},
        OldAndPlainCase{"PlainSentenceFirst", "'Plain one. {0>Old one. <}百度翻译{>旧的 <0}'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullTextBoxesTest, NoTranslationInABoxEndsTheWalkBeforeAnythingIsRebuilt) {
    SetBehaviour("[TransGoogle]\nanswer.First one.=T1\n");
    OpenNew(TextBoxDocument("'First one. Second one.'"));
    const std::u16string boxBefore = BoxText();
    const std::u16string mainBefore = StoryText();
    PlaceAtMainStart();

    EXPECT_FALSE(Walk());

    EXPECT_EQ(BoxText(), boxBefore);
    EXPECT_EQ(StoryText(), mainBefore);
}

TEST_F(FullTextBoxesTest, NoTranslationAfterOldSegmentsWereDeletedKeepsTheirSources) {
    SetBehaviour("[TransGoogle]\nanswer.Old one.=T1\n");
    OpenNew(TextBoxDocument("'{0>Old one.<}百度翻译{>旧的 <0}Plain one.'"));
    const std::u16string mainBefore = StoryText();
    PlaceAtMainStart();

    EXPECT_FALSE(Walk());

    // The old segment comes back translated; the sentence that got no translation stays as it was.
    EXPECT_EQ(Utf8(BoxText()), BoxSegment("Old one.", "T1") + "Plain one.\r");
    EXPECT_EQ(StoryText(), mainBefore);
    EXPECT_TRUE(FullyTranslated);
}

TEST_F(FullTextBoxesTest, PictureIsTypedBackInTheSourceAndPastedBehindTheMiddleMark) {
    SetBehaviour("[TransGoogle]\nanswer=Translated\n");
    OpenNew(TextBoxDocument("'Look # here. Second one.'", "", PicturePath()));
    ASSERT_EQ(Utf8(BoxText()), "Look \x01 here. Second one.\r");
    PlaceAtMainStart();

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Utf8(BoxText()), BoxSegment("Look \x01 here.", "\x01Translated") +
                                   BoxSegment("Second one.", "Translated") + "\r");
    EXPECT_EQ(Asked("TransGoogle").front(), "Look \x01 here.");
}

TEST_F(FullTextBoxesTest, APictureAtTheStartOfASentenceStaysWhereItWas) {
    SetBehaviour("[TransGoogle]\nanswer=Translated\n");
    OpenNew(TextBoxDocument("'# A # B.'", "", PicturePath()));
    ASSERT_EQ(Utf8(BoxText()), "\x01 A \x01 B.\r");
    PlaceAtMainStart();

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Utf8(BoxText()), BoxSegment("\x01 A \x01 B.", "\x01\x01Translated") + "\r");
}

// Behind the last sentence a picture is a sentence of its own, with nothing to translate; the
// rebuilt box keeps it in a paragraph of its own.
TEST_F(FullTextBoxesTest, APictureAfterTheLastSentenceStaysInTheBox) {
    SetBehaviour("[TransGoogle]\nanswer=Translated\n");
    OpenNew(TextBoxDocument("'A B. #'", "", PicturePath()));
    ASSERT_EQ(Utf8(BoxText()), "A B. \x01\r");
    PlaceAtMainStart();

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Utf8(BoxText()), BoxSegment("A B.", "Translated") + "\x01\r\r");
    EXPECT_EQ(Asked("TransGoogle").size(), 1u);
}

TEST_F(FullTextBoxesTest, AnErrorWhileABoxIsRebuiltLeavesItsOldText) {
    SetBehaviour("[TransGoogle]\nanswer=Translated\n");
    OpenNew(TextBoxDocument("'Look # here. Second one.'", "", PicturePath()));
    PlaceAtMainStart();
    // The saved picture goes missing before the box is rebuilt, so retyping its source fails.
    RemovePicturesWhileTheWalkRuns();

    const bool result = Walk();
    win::SetMessagePump(nullptr);

    EXPECT_TRUE(result);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    const std::u16string box = BoxText();
    EXPECT_NE(box.find(u"Look \x01 here. Second one."), std::u16string::npos) << Utf8(box);
    // Nothing of the segment that failed halfway stays in front of it.
    EXPECT_EQ(Utf8(box), "Look \x01 here. Second one.\r");
}

TEST_F(FullTextBoxesTest, AnErrorBeforeADeletedOldSegmentIsRetypedGivesItBackOnce) {
    SetBehaviour("[TransGoogle]\nanswer=Translated\n");
    OpenNew(TextBoxDocument("'{0>Look # here. <}百度翻译{>旧的 <0}Plain one.'", "", PicturePath()));
    ASSERT_EQ(Utf8(BoxText()), "{0>Look \x01 here. <}百度翻译{>旧的 <0}Plain one.\r");
    PlaceAtMainStart();
    // The old segment's picture goes missing while the plain sentence is translated: after the
    // old segment was deleted, before it is typed back.
    RemovePicturesWhileTheWalkRuns();

    const bool result = Walk();
    win::SetMessagePump(nullptr);

    EXPECT_TRUE(result);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    // The segment comes back once, without the picture whose file is gone, and nothing of the
    // attempt that failed is left; the plain sentence stays as it was.
    EXPECT_EQ(Utf8(BoxText()), BoxSegment("Look  here. ", "Translated") + "Plain one.\r");
    EXPECT_TRUE(FullyTranslated);
}

TEST_F(FullTextBoxesTest, NoTranslationInALaterBoxGivesTheEarlierBoxItsDeletedSegments) {
    SetBehaviour("[TransGoogle]\nanswer.Old one.=T1\nanswer.Plain one.=T2\n");
    OpenNew(TextBoxesDocument({"'{0>Old one.<}百度翻译{>旧的 <0}Plain one.'", "'Stuck two.'"}));
    ASSERT_EQ(Utf8(BoxText(1)), "Stuck two.\r");
    const std::u16string mainBefore = StoryText();
    PlaceAtMainStart();

    EXPECT_FALSE(Walk());

    // The first box was collected whole, its old segment deleted, before the second box failed.
    EXPECT_EQ(Utf8(BoxText(0)), BoxSegment("Old one.", "T1") + "Plain one.\r");
    EXPECT_EQ(Utf8(BoxText(1)), "Stuck two.\r");
    EXPECT_EQ(StoryText(), mainBefore);
}

TEST_F(FullTextBoxesTest, AnErrorInOneBoxGivesALaterBoxItsDeletedSegments) {
    SetBehaviour("[TransGoogle]\nanswer=Translated\n");
    OpenNew(TextBoxesDocument(
        {"'Look # here.'",
         "'{0>Old two. <}百度翻译{>旧二 <0}{0>Old three. <}百度翻译{>旧三 <0}Plain two.'"},
        "", PicturePath()));
    ASSERT_EQ(Utf8(BoxText(0)), "Look \x01 here.\r");
    PlaceAtMainStart();
    // The first box's picture goes missing while the second box is collected, so the first box's
    // rebuild fails before the second one's begins.
    RemovePicturesWhileTheWalkRuns();

    const bool result = Walk();
    win::SetMessagePump(nullptr);

    EXPECT_TRUE(result);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(Utf8(BoxText(0)), "Look \x01 here.\r");
    EXPECT_EQ(Utf8(BoxText(1)), BoxSegment("Old two. ", "Translated") +
                                    BoxSegment("Old three. ", "Translated") + "Plain two.\r");
}

TEST_F(FullTextBoxesTest, AnErrorWhileALaterBoxIsCollectedGivesTheEarlierBoxItsDeletedSegments) {
    SetBehaviour("[TransGoogle]\nanswer=Translated\n");
    OpenNew(TextBoxesDocument({"'{0>Old one. <}百度翻译{>旧的 <0}Plain one.'", "'Look # here.'"},
                              "", PicturePath()));
    PlaceAtMainStart();
    // While the second box's sentence is translated, the working folder becomes a plain file, so
    // its picture cannot be saved and collecting fails after the first box lost its old segment.
    win::SetMessagePump([this] {
        if (Asked("TransGoogle").size() < 3)
            return;
        const std::filesystem::path folder = programFolder_.File("file");
        if (std::filesystem::is_directory(folder)) {
            std::filesystem::remove_all(folder);
            programFolder_.WriteFile("file", "not a folder");
        }
    });

    const bool result = Walk();
    win::SetMessagePump(nullptr);

    EXPECT_TRUE(result);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(Utf8(BoxText(0)), BoxSegment("Old one. ", "Translated") + "Plain one.\r");
    EXPECT_EQ(Utf8(BoxText(1)), "Look \x01 here.\r");
}

TEST_F(FullTextBoxesTest, TranslateTextBoxesWithoutBoxesChangesNothing) {
    OpenParagraphs({u"Only main text."});
    const std::u16string before = StoryText();

    SentenceTranslator translator(kGoogle, nullptr, nullptr, kEnglish, kChinese, ProgramTimedTry());
    EXPECT_TRUE(TextBoxTranslation(App(), translator).TranslateTextBoxes());

    EXPECT_EQ(StoryText(), before);
    EXPECT_TRUE(Asked("TransVesk").empty());
}

}  // namespace
}  // namespace zudu::testing
