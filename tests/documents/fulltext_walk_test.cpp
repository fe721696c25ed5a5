// The full-text walk over the main text of real documents, with fake engines. What the walk wrote
// is read back by the engine and, after the document is saved, by python-docx.

#include <algorithm>

#include "documents/open_document.h"
#include "documents/range_text.h"
#include "platform/win/message_pump.h"
#include "tests/documents/fulltext_test_support.h"
#include "tests/documents/support/text_box_documents.h"

namespace zudu::testing {
namespace {

class FullTextWalkTest : public FullTextTest {};

std::string Segment(const std::string& source, const std::string& translation,
                    const std::string& name = "谷歌翻译") {
    return "{0>" + source + "<}" + name + "{>" + translation + " <0}";
}

TEST_F(FullTextWalkTest, PlainDocumentBecomesSegmentsSentenceBySentence) {
    OpenParagraphs({u"Hello world. Good day!", u"No end mark"});
    PlaceInsertionPoint(0);

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Utf8(StoryText()), Segment("Hello world. ", "T(Hello world.)") +
                                     Segment("Good day!", "T(Good day!)") + "\r" +
                                     Segment("No end mark.", "T(No end mark)") + "\r");
    EXPECT_EQ(Asked("TransVesk"),
              (std::vector<std::string>{"Hello world.", "Good day!", "No end mark"}));
    EXPECT_TRUE(FullyTranslated);
    EXPECT_TRUE(boxes_.Shown().empty());
}

// The first run whose text starts with `prefix`.
nlohmann::json RunStartingWith(const nlohmann::json& document, const std::string& prefix) {
    for (const auto& run : AllRuns(document)) {
        if (run["text"].get<std::string>().rfind(prefix, 0) == 0)
            return run;
    }
    ADD_FAILURE() << "no run starts with " << prefix << " in " << document.dump();
    return nlohmann::json::object();
}

TEST_F(FullTextWalkTest, TheDocumentOperationWalksWithTheProgramsTimedTranslation) {
    OpenParagraphs({u"Hello world."});
    PlaceInsertionPoint(0);
    TFile& document = Current();

    EXPECT_TRUE(document.TranslateAll(kGoogle, kEnglish, kChinese));

    EXPECT_EQ(Utf8(StoryText()), Segment("Hello world.", "T(Hello world.)") + "\r");
}

TEST_F(FullTextWalkTest, SegmentsCarryTheConfiguredShadingAndPlainMarks) {
    SetConfig("[LabColor]\nLabSrc=255\nLabTar=16711680\n");
    OpenParagraphs({u"Hello world."});
    PlaceInsertionPoint(0);
    ASSERT_TRUE(Walk());

    const nlohmann::json document = CloseAndRead();
    ASSERT_EQ(ParagraphTexts(document)[0], Segment("Hello world.", "T(Hello world.)"));
    const nlohmann::json source = RunStartingWith(document, "Hello world.");
    EXPECT_EQ(source["shd"], "solid");
    EXPECT_EQ(source["shdColor"], "FF0000");  // Word's 255 is red
    const nlohmann::json translation = RunStartingWith(document, "T(Hello world.)");
    EXPECT_EQ(translation["shd"], "solid");
    EXPECT_EQ(translation["shdColor"], "0000FF");  // 0xFF0000 is blue
    EXPECT_FALSE(translation["hidden"].get<bool>());
    for (const std::string mark : {"{0>", "<}谷歌翻译{>", "<0}"}) {
        SCOPED_TRACE(mark);
        const nlohmann::json run = RunStartingWith(document, mark);
        EXPECT_EQ(run["text"], mark);
        EXPECT_EQ(run["shd"], "clear");
        EXPECT_EQ(run["fill"], "FFFFFF");
        EXPECT_EQ(run["color"], "auto");
        EXPECT_EQ(run["ascii"], "Times New Roman");
    }
}

TEST_F(FullTextWalkTest, DefaultColoursAreAutomaticSourceAndGreenTranslation) {
    SetConfig("");
    OpenParagraphs({u"Hello world."});
    PlaceInsertionPoint(0);
    ASSERT_TRUE(Walk());

    const nlohmann::json document = CloseAndRead();
    EXPECT_EQ(RunStartingWith(document, "Hello world.")["shdColor"], "auto");
    EXPECT_EQ(RunStartingWith(document, "Hello world.")["shd"], "solid");
    EXPECT_EQ(RunStartingWith(document, "T(Hello world.)")["shdColor"], "00FF00");
}

TEST_F(FullTextWalkTest, StartsAtTheSentenceThatHoldsTheSelection) {
    OpenParagraphs({u"One here. Two here. Three here."});
    PlaceAt(u"wo here");  // inside the second sentence

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Utf8(StoryText()), "One here. " + Segment("Two here. ", "T(Two here.)") +
                                     Segment("Three here.", "T(Three here.)") + "\r");
}

TEST_F(FullTextWalkTest, InsertionPointAtTheEndWalksNothing) {
    // The last paragraph is empty, so the end holds no sentence.
    OpenParagraphs({u"One here.", u"Two here.", u""});
    const std::u16string before = StoryText();
    PlaceInsertionPoint(static_cast<long>(before.size()) - 1);

    EXPECT_TRUE(Walk());

    EXPECT_EQ(StoryText(), before);
    EXPECT_TRUE(Asked("TransGoogle").empty());
    EXPECT_FALSE(FullyTranslated);
}

TEST_F(FullTextWalkTest, EngineThatAnswersAtItsThirdTryIsWaitedFor) {
    SetBehaviour("[TransGoogle]\nanswer=T({query})\nanswer_from_try=3\n");
    OpenParagraphs({u"Only one."});
    PlaceInsertionPoint(0);

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Utf8(StoryText()), Segment("Only one.", "T(Only one.)") + "\r");
    EXPECT_EQ(Asked("TransGoogle").size(), 3u);
}

TEST_F(FullTextWalkTest, NoTranslationAfterThreeTriesEndsTheWalkAndKeepsWhatWasWritten) {
    SetBehaviour("[TransGoogle]\nanswer.First one.=T1\nanswer_from_try=0\n");
    OpenParagraphs({u"First one. Second one. Third one."});
    PlaceInsertionPoint(0);

    EXPECT_FALSE(Walk());

    EXPECT_EQ(Utf8(StoryText()), Segment("First one. ", "T1") + "Second one. Third one.\r");
    EXPECT_EQ(Asked("TransGoogle"), (std::vector<std::string>{"First one.", "Second one.",
                                                              "Second one.", "Second one."}));
}

TEST_F(FullTextWalkTest, LateAnswersAreNeverTakenForALaterTry) {
    // Every answer comes after its wait has ended, while the next try is already waiting.
    SetBehaviour("[TransGoogle]\nanswer=T({query})\nsleep_ms=300\n");
    OpenParagraphs({u"Slow one."});
    PlaceInsertionPoint(0);

    EXPECT_FALSE(Walk(std::chrono::milliseconds(200)));

    EXPECT_EQ(Utf8(StoryText()), "Slow one.\r");
    EXPECT_EQ(Asked("TransGoogle").size(), 3u);
}

TEST_F(FullTextWalkTest, BlankAndPictureOnlyParagraphsArePassedOver) {
    OpenNew(
        "d.add_paragraph('First one.')\n"
        "d.add_paragraph('   ')\n"
        "d.add_paragraph().add_run().add_picture(r'" +
        PicturePath() +
        "')\n"
        "d.add_paragraph('Last one.')\n");
    PlaceInsertionPoint(0);

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Utf8(StoryText()), Segment("First one.", "T(First one.)") + "\r   \r\x01\r" +
                                     Segment("Last one.", "T(Last one.)") + "\r");
    EXPECT_EQ(Asked("TransGoogle"), (std::vector<std::string>{"First one.", "Last one."}));
    EXPECT_TRUE(WorkingFolderPictures().empty());
    EXPECT_EQ(CloseAndRead()["inlineShapes"], 1);
}

TEST_F(FullTextWalkTest, PictureInsideASentenceIsSentAsABlankAndPastedBehindTheMiddleMark) {
    OpenNew(
        "p = d.add_paragraph('Look ')\n"
        "p.add_run().add_picture(r'" +
        PicturePath() +
        "')\n"
        "p.add_run(' here.')\n");
    PlaceInsertionPoint(0);

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Asked("TransGoogle"), std::vector<std::string>{"Look   here."});
    EXPECT_EQ(Utf8(StoryText()), "{0>Look \x01 here.<}谷歌翻译{>\x01T(Look   here.) <0}\r");
    const auto pictures = WorkingFolderPictures();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].extension(), ".bmp");
    QImage saved(QString::fromStdString(pictures[0].string()), "BMP");
    EXPECT_EQ(saved.width(), 6);
    EXPECT_EQ(saved.pixel(0, 0), qRgb(200, 30, 40));
    EXPECT_EQ(CloseAndRead()["inlineShapes"], 2);
}

TEST_F(FullTextWalkTest, ThreePicturesArePastedBackInTheirOrder) {
    OpenNew(
        "p = d.add_paragraph('A ')\n"
        "p.add_run().add_picture(r'" +
        PicturePath("one.png", 3) +
        "')\n"
        "p.add_run(' b ')\n"
        "p.add_run().add_picture(r'" +
        PicturePath("two.png", 5) +
        "')\n"
        "p.add_run(' c ')\n"
        "p.add_run().add_picture(r'" +
        PicturePath("three.png", 7) +
        "')\n"
        "p.add_run(' d.')\n");
    PlaceInsertionPoint(0);

    ASSERT_TRUE(Walk());

    const std::u16string story = StoryText();
    const auto middle = story.find(u"{>");
    ASSERT_NE(middle, std::u16string::npos);
    EXPECT_EQ(story.substr(middle + 2, 3), u"\x01\x01\x01");
    const word::InlineShapes shapes =
        App()
            .ActiveDocument()
            .Range(static_cast<long>(middle), static_cast<long>(story.size()))
            .InlineShapes();
    ASSERT_EQ(shapes.Count(), 3);
    std::vector<int> widths;
    for (long i = 1; i <= 3; ++i) {
        shapes.Item(i).Range().Copy();
        const auto picture = App().clipboard().Picture();
        ASSERT_TRUE(picture.has_value());
        widths.push_back(QImage::fromData(reinterpret_cast<const uchar*>(picture->bytes.data()),
                                          static_cast<int>(picture->bytes.size()))
                             .width());
    }
    EXPECT_EQ(widths, (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(WorkingFolderPictures().size(), 3u);
}

TEST_F(FullTextWalkTest, HiddenWordNotesStayInTheSourceAndAreNotSentForTranslation) {
    OpenNew(
        "p = d.add_paragraph('The bank')\n"
        "p.add_run('(河岸)').font.hidden = True\n"
        "p.add_run(' opened.')\n"
        "d.add_paragraph().add_run('(只有注)').font.hidden = True\n"
        "d.add_paragraph('Last one.')\n");
    // As after a word was marked: the window shows the notes.
    App().ActiveWindow().View().SetShowHiddenText(true);
    PlaceInsertionPoint(0);

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Asked("TransGoogle"), (std::vector<std::string>{"The bank opened.", "Last one."}));
    EXPECT_EQ(Utf8(StoryText()), Segment("The bank(河岸) opened.", "T(The bank opened.)") +
                                     "\r(只有注)\r" + Segment("Last one.", "T(Last one.)") + "\r");
    // Behind the open mark, still hidden.
    EXPECT_EQ(App().ActiveDocument().Range(11, 15).Font().Hidden(), 1);
}

TEST_F(FullTextWalkTest, TableOfContentsIsPassedOverWhole) {
    OpenNew(
        "from docx.oxml import parse_xml\n"
        "from docx.oxml.ns import nsdecls\n"
        "d.add_paragraph('Before it.')\n"
        "p = d.add_paragraph()\n"
        "p._p.append(parse_xml('<w:fldSimple %s w:instr=\"TOC \\\\o\"><w:r><w:t>Chapter one."
        "</w:t></w:r></w:fldSimple>' % nsdecls('w')))\n"
        "d.add_paragraph('After it.')\n");
    PlaceInsertionPoint(0);

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Asked("TransGoogle"), (std::vector<std::string>{"Before it.", "After it."}));
    EXPECT_NE(StoryText().find(u"\rChapter one.\r"), std::u16string::npos);
}

TEST_F(FullTextWalkTest, LastSentenceOfATableCellIsWrittenInsideTheCell) {
    OpenNew(
        "t = d.add_table(rows=1, cols=2)\n"
        "t.cell(0, 0).text = 'Left cell.'\n"
        "t.cell(0, 1).text = 'Right cell.'\n"
        "d.add_paragraph('After.')\n");
    PlaceInsertionPoint(0);

    EXPECT_TRUE(Walk());

    const nlohmann::json document = CloseAndRead();
    ASSERT_EQ(document["tables"].size(), 1u);
    EXPECT_EQ(document["tables"][0][0][0], Segment("Left cell.", "T(Left cell.)"));
    EXPECT_EQ(document["tables"][0][0][1], Segment("Right cell.", "T(Right cell.)"));
    EXPECT_EQ(ParagraphTexts(document).back(), Segment("After.", "T(After.)"));
}

TEST_F(FullTextWalkTest, RetranslationReplacesTheOldTailOnly) {
    // As the walk writes them: the source's sentence ends in front of the middle mark.
    OpenParagraphs({u"{0>Old source. <}百度翻译{>旧译文 <0}", u"Next one."});
    PlaceInsertionPoint(8);  // inside the old segment

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Asked("TransGoogle").front(), "Old source.");
    EXPECT_EQ(Utf8(StoryText()), Segment("Old source. ", "T(Old source.)") + "\r" +
                                     Segment("Next one.", "T(Next one.)") + "\r");
}

TEST_F(FullTextWalkTest, RetranslationAloneLeavesFullyTranslatedClear) {
    OpenParagraphs({u"{0>Old source. <}百度翻译{>旧译文 <0}"});
    PlaceInsertionPoint(0);

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Utf8(StoryText()), Segment("Old source. ", "T(Old source.)") + "\r");
    EXPECT_FALSE(FullyTranslated);
}

TEST_F(FullTextWalkTest, OpenMarkWithoutATailGetsASecondOpenMarkAndANewSegment) {
    OpenParagraphs({u"{0>Half done."});
    PlaceInsertionPoint(0);

    EXPECT_TRUE(Walk());

    EXPECT_EQ(Asked("TransGoogle"), std::vector<std::string>{"Half done."});
    EXPECT_EQ(Utf8(StoryText()), Segment("{0>Half done.", "T(Half done.)") + "\r");
}

TEST_F(FullTextWalkTest, FullStopIsAddedOnlyWhenTheSourceDoesNotEndASentence) {
    OpenParagraphs({u"Is it?", u"好的。", u"Wow!", u"e.g. this"});
    PlaceInsertionPoint(0);

    EXPECT_TRUE(Walk());

    const std::u16string story = StoryText();
    EXPECT_NE(story.find(u"{0>Is it?.<}"), std::u16string::npos);
    EXPECT_NE(story.find(u"{0>好的。<}"), std::u16string::npos);
    EXPECT_NE(story.find(u"{0>Wow!<}"), std::u16string::npos);
    EXPECT_NE(story.find(u"{0>this.<}"), std::u16string::npos);
}

TEST_F(FullTextWalkTest, FollowingBlankIsTakenIntoTheSegment) {
    OpenParagraphs({u"One here.  Two here."});
    PlaceInsertionPoint(0);

    EXPECT_TRUE(Walk());

    // The sentence takes both blanks; behind the typed blank nothing more is a blank.
    EXPECT_EQ(Utf8(StoryText()),
              Segment("One here.  ", "T(One here.)") + Segment("Two here.", "T(Two here.)") + "\r");
}

TEST_F(FullTextWalkTest, ListNumbersBecomeTextFirst) {
    OpenNew(
        "d.add_paragraph('Apples here.', style='List Number')\n"
        "d.add_paragraph('Pears here.', style='List Number')\n");
    PlaceInsertionPoint(0);

    EXPECT_TRUE(Walk());

    // The numbers are text now, so they are walked like any other text.
    const std::vector<std::string> asked = Asked("TransGoogle");
    EXPECT_NE(std::find(asked.begin(), asked.end(), "1."), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "2."), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "Pears here."), asked.end());
}

// Answers of a first walk and of a second one over the document the first saved.
struct RewalkCase {
    const char* name;
    const char* firstAnswer;
    const char* secondAnswer;
};

class FullTextRewalkTest : public FullTextWalkTest,
                           public ::testing::WithParamInterface<RewalkCase> {
  protected:
    // Walks the document, saves and reopens it, then walks it again from its start.
    void WalkTwice() {
        SetBehaviour(std::string("[TransGoogle]\nanswer=") + GetParam().firstAnswer + "\n");
        PlaceInsertionPoint(0);
        ASSERT_TRUE(Walk());
        const std::filesystem::path file = file_;
        Current().Close();
        OpenDocument(text::FromUtf8(file.string()), 0);
        SetBehaviour(std::string("[TransGoogle]\nanswer=") + GetParam().secondAnswer + "\n");
        PlaceInsertionPoint(0);
        ASSERT_TRUE(Walk());
    }
    std::string Second(const std::string& source) const {
        std::string answer = GetParam().secondAnswer;
        return answer.replace(answer.find("{query}"), 7, source);
    }
};

TEST_P(FullTextRewalkTest, EverySegmentGetsItsOwnNewTranslation) {
    OpenParagraphs({u"First paragraph.", u"Second paragraph. Its second.", u"Third paragraph."});

    WalkTwice();

    EXPECT_EQ(Utf8(StoryText()), Segment("First paragraph.", Second("First paragraph.")) + "\r" +
                                     Segment("Second paragraph. ", Second("Second paragraph.")) +
                                     Segment("Its second.", Second("Its second.")) + "\r" +
                                     Segment("Third paragraph.", Second("Third paragraph.")) +
                                     "\r");
    for (const std::string& asked : Asked("TransGoogle"))
        EXPECT_EQ(asked.find_first_of("{}<>"), std::string::npos) << asked;
}

TEST_P(FullTextRewalkTest, TextBoxSegmentsGetTheirOwnNewTranslation) {
    OpenNew(TextBoxDocument("'Boxed one. Boxed two.'"));

    WalkTwice();

    EXPECT_EQ(Utf8(TextBoxText(App(), 0)), BoxSegment("Boxed one.", Second("Boxed one.")) +
                                               BoxSegment("Boxed two.", Second("Boxed two.")) +
                                               "\r");
    // The first paragraph anchors the box.
    EXPECT_EQ(Utf8(StoryText()), "\r" + Segment("Main one.", Second("Main one.")) + "\r");
}

INSTANTIATE_TEST_SUITE_P(Answers, FullTextRewalkTest,
                         ::testing::Values(RewalkCase{"Latin", "T[{query}]", "U[{query}]"},
                                           RewalkCase{"Chinese", "甲：{query}。", "乙：{query}。"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks over sentences of the main text and of a text box (in a document whose main text is
// "Main one."), which write their segments each in their own way.
class FullTextPlaceTest : public FullTextWalkTest {
  protected:
    // Opens a document whose main text, or whose only text box, holds `text`, and places the
    // insertion point at the start of the main text.
    void OpenHolding(bool inTextBox, const std::string& text) {
        if (inTextBox)
            OpenNew(TextBoxDocument("'" + text + "'"));
        else
            OpenParagraphs({text::FromUtf8(text)});
        PlaceInsertionPoint(0);
    }
    std::string TextOf(bool inTextBox) {
        return Utf8(inTextBox ? TextBoxText(App(), 0) : StoryText());
    }
};

struct CorpusHitCase {
    const char* name;
    bool inTextBox;
    const char* text;
    std::string walked;
    std::vector<std::string> askedOfTheEngine;
};

void PrintTo(const CorpusHitCase& c, std::ostream* os) {
    *os << c.name;
}

class FullTextCorpusHitTest : public FullTextPlaceTest,
                              public ::testing::WithParamInterface<CorpusHitCase> {};

TEST_P(FullTextCorpusHitTest, IsTakenWithoutAskingTheEngineAndNamesTheCorpus) {
    SetBehaviour(
        "[TransVesk]\nqiye.Known one.=企业语料|Known one.|语料译文|\n"
        "qiye.Boxed one.=企业语料|Boxed one.|语料译文|\n"
        "[TransGoogle]\nanswer=T({query})\n");
    OpenHolding(GetParam().inTextBox, GetParam().text);

    EXPECT_TRUE(Walk());

    EXPECT_EQ(TextOf(GetParam().inTextBox), GetParam().walked);
    EXPECT_EQ(Asked("TransGoogle"), GetParam().askedOfTheEngine);
}

INSTANTIATE_TEST_SUITE_P(
    Places, FullTextCorpusHitTest,
    ::testing::Values(CorpusHitCase{"MainText",
                                    false,
                                    "Known one. Other one.",
                                    Segment("Known one. ", "语料译文", "企业翻译") +
                                        Segment("Other one.", "T(Other one.)") + "\r",
                                    {"Other one."}},
                      CorpusHitCase{"TextBox",
                                    true,
                                    "Boxed one.",
                                    BoxSegment("Boxed one.", "语料译文", "企业翻译") + "\r",
                                    {"Main one."}}),
    [](const auto& info) { return std::string(info.param.name); });

// The stop button pressed while the engine is asked for the first time.
struct StopCase {
    const char* name;
    bool inTextBox;
    const char* text;
    std::string walked;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class FullTextStopTest : public FullTextPlaceTest,
                         public ::testing::WithParamInterface<StopCase> {};

TEST_P(FullTextStopTest, EndsTheWalkAtTheNextSentence) {
    OpenHolding(GetParam().inTextBox, GetParam().text);
    const std::u16string mainBefore = StoryText();
    win::SetMessagePump([this] {
        if (!Asked("TransGoogle").empty())
            StopFullText = true;
    });

    const bool result = Walk();
    win::SetMessagePump(nullptr);

    EXPECT_TRUE(result);
    EXPECT_EQ(TextOf(GetParam().inTextBox), GetParam().walked);
    // The boxes are walked first: a stop among them leaves the main text alone.
    if (GetParam().inTextBox) {
        EXPECT_EQ(StoryText(), mainBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, FullTextStopTest,
    ::testing::Values(
        // The sentence asked about is finished, the next one is left.
        StopCase{"MainTextFinishesTheSentence", false, "First one. Second one.",
                 Segment("First one. ", "T(First one.)") + "Second one.\r"},
        // The box's old segments are being collected: nothing of it is rebuilt.
        StopCase{"TextBoxWhileOldSegmentsAreCollectedStaysAsItWas", true,
                 "{0>Old one. <}百度翻译{>旧的 <0}{0>Old two. <}百度翻译{>旧二 <0}",
                 "{0>Old one. <}百度翻译{>旧的 <0}{0>Old two. <}百度翻译{>旧二 <0}\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// A paragraph whose picture's image is missing from the package, so the picture can never be
// copied; another sentence follows the picture's in the same paragraph.
TEST_F(FullTextWalkTest, APictureThatCannotBeCopiedIsLeftOutOfTheTranslationOnly) {
    OpenNew(
        "from docx.oxml.ns import qn\n"
        "d.add_paragraph('Fine one.')\n"
        "p = d.add_paragraph('Broken ')\n"
        "p.add_run().add_picture(r'" +
        PicturePath() +
        "')\n"
        "p.add_run(' picture. Fine two.')\n"
        "for b in d.element.body.iter(qn('a:blip')):\n"
        "    b.set(qn('r:embed'), 'rIdMissing')\n");
    PlaceInsertionPoint(0);

    ::testing::internal::CaptureStderr();
    const bool walked = Walk();
    const std::string diagnostics = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(walked);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_NE(diagnostics.find("出错啦！[466]第1张图片无法复制，译文中略去："), std::string::npos)
        << diagnostics;
    EXPECT_EQ(Utf8(StoryText()), Segment("Fine one.", "T(Fine one.)") + "\r" +
                                     Segment("Broken \x01 picture. ", "T(Broken   picture.)") +
                                     Segment("Fine two.", "T(Fine two.)") + "\r");
}

TEST_F(FullTextWalkTest, PictureCopiesKeepTheSizeTheSourceShowsThemAt) {
    // A 4 x 4 picture shown 0.3 inch wide and 0.2 inch high.
    OpenNew(
        "from docx.shared import Emu\n"
        "p = d.add_paragraph('Look ')\n"
        "p.add_run().add_picture(r'" +
        PicturePath("small.png", 4) + "', width=Emu(274320), height=Emu(182880))\n" +
        "p.add_run(' here.')\n");
    PlaceInsertionPoint(0);

    ASSERT_TRUE(Walk());

    const word::InlineShapes shapes = App().ActiveDocument().Range().InlineShapes();
    ASSERT_EQ(shapes.Count(), 2);
    for (long i = 1; i <= 2; ++i) {
        shapes.Item(i).Range().Copy();
        const auto picture = App().clipboard().Picture();
        ASSERT_TRUE(picture.has_value() && picture->shownSize.has_value()) << i;
        // The bitmap file keeps the size as its resolution, in whole dots per metre.
        EXPECT_NEAR(static_cast<double>(picture->shownSize->first), 274320.0, 274320.0 / 1000) << i;
        EXPECT_NEAR(static_cast<double>(picture->shownSize->second), 182880.0, 182880.0 / 1000)
            << i;
    }
}

// Letting messages run fails while the walk has the sentence that starts with "Broken" selected,
// so that sentence fails at every attempt.
void FailTheBrokenSentence(word::Application& application) {
    win::SetMessagePump([&application] {
        if (TextWithHidden(application.Selection().Range()).rfind(u"Broken", 0) == 0)
            throw std::runtime_error("the Broken sentence fails");
    });
}

TEST_F(FullTextWalkTest, AFailedSentenceIsReportedAndTheWalkGoesOn) {
    OpenParagraphs({u"Fine one.", u"Broken sentence."});
    PlaceInsertionPoint(0);
    FailTheBrokenSentence(App());

    EXPECT_TRUE(Walk());
    win::SetMessagePump(nullptr);

    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, u"the Broken sentence fails");
    EXPECT_EQ(boxes_.Shown()[0].caption, u"zudu");
    EXPECT_EQ(DiagnosticLine, u"[464]出错");
    const std::u16string story = StoryText();
    EXPECT_NE(story.find(u"{0>Fine one.<}"), std::u16string::npos);
    EXPECT_EQ(story.find(u"{0>Broken"), std::u16string::npos);
}

TEST_F(FullTextWalkTest, ASentenceWhoseFailureRepeatsIsPassedOver) {
    // Nothing moves the walk past the failed sentence by itself: the next sentence follows in the
    // same paragraph.
    OpenParagraphs({u"Fine one.", u"Broken sentence. Fine two."});
    PlaceInsertionPoint(0);
    FailTheBrokenSentence(App());

    EXPECT_TRUE(Walk());
    win::SetMessagePump(nullptr);

    EXPECT_EQ(boxes_.Shown().size(), 1u);
    const std::u16string story = StoryText();
    EXPECT_EQ(story.find(u"{0>Broken"), std::u16string::npos);
    EXPECT_NE(story.find(u"{0>Fine two.<}"), std::u16string::npos);
}

}  // namespace
}  // namespace zudu::testing
