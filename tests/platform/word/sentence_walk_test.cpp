// The sentence-by-sentence walk the full-text translation makes over a document, written here
// against the engine alone (the translation is the upper-cased source): it must reach the end,
// place every segment where the walk expects it and leave tables and pictures intact.

#include <gtest/gtest.h>

#include "platform/text/trim.h"
#include "platform/word/application.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::MakeDocx;
using testing::ReadWithPythonDocx;
using testing::ScratchFolder;

class Walk {
  public:
    explicit Walk(Application& word) : word_(word), selection_(word.Selection()) {}

    int Run() {
        SelectRange(selection_.Start(), selection_.Start());
        int sentences = 0;
        while (!AtDocumentEnd() && sentences < 100) {
            ++sentences;
            OneSentence();
        }
        return sentences;
    }

  private:
    Document& document() { return word_.ActiveDocument(); }
    void SelectRange(long start, long end) { document().Range(start, end).Select(); }

    bool AtDocumentEnd() {
        long s = selection_.Start(), e = selection_.End();
        selection_.MoveRight(wdCharacter, 1, wdExtend);
        bool result = selection_.End() == document().Range().End();
        SelectRange(s, e);
        return result || selection_.Start() == document().Range().End() - 1;
    }

    void SelectSentenceFromInsertionPoint(long& start, long& end) {
        start = selection_.Start();
        selection_.Sentences().Item(1).Select();
        end = selection_.End();
        SelectRange(start, end);
    }

    void OneSentence() {
        selection_.MoveRight(wdCharacter, 1, wdExtend);
        std::u16string next = selection_.Range().Text();
        selection_.MoveLeft(wdCharacter, 1, wdExtend);
        if (next.find(u'\r') != std::u16string::npos) {
            selection_.MoveRight(wdCharacter, 1);
        }
        long start, end;
        SelectSentenceFromInsertionPoint(start, end);
        long placed = selection_.Start();
        long i = lastEnd_;
        while (selection_.Start() < lastEnd_ ||
               (i > lastEnd_ && text::TrimWhiteAndControl(selection_.Range().Text()).empty())) {
            SelectRange(i, i + 1);
            ++i;
        }
        if (i > lastEnd_) {
            SelectSentenceFromInsertionPoint(start, end);
            placed = selection_.Start();
        }
        std::u16string source = selection_.Range().Text();
        if (source == u"\x01\r") {
            long v = selection_.End() - 1;
            SelectRange(v, v);
            return;
        }
        source = text::TrimWhiteAndControl(source);
        if (source.empty()) {
            selection_.MoveRight(wdCharacter, 1);
            return;
        }
        std::u16string translation;
        for (char16_t c : source) {
            translation += (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
        }
        selection_.Font().Shading().SetTexture(wdTextureSolid);
        selection_.Font().Shading().SetForegroundPatternColor(kAutoColor);
        selection_.MoveRight(wdCharacter, 1);
        SelectRange(placed, placed);
        selection_.TypeText(u"{0>");
        long afterMark = selection_.Start();
        selection_.Sentences().Item(1).Select();
        std::u16string t = selection_.Range().Text();
        if (t.find(u"\r\a") != std::u16string::npos) {
            SelectRange(afterMark, afterMark + static_cast<long>(source.size()));
            selection_.MoveRight(wdCharacter, 1);
        } else if (t.find(u'\r') != std::u16string::npos) {
            long v = selection_.End() - 1;
            SelectRange(v, v);
        } else {
            selection_.MoveRight(wdCharacter, 1);
        }
        char16_t last = source.back();
        if (last != u'.' && last != u'!' && last != u'。' && last != u'！') {
            selection_.TypeText(u".");
        }
        selection_.TypeText(u"<}E{>");
        selection_.TypeText(translation);
        selection_.MoveLeft(wdCharacter, static_cast<long>(translation.size()), wdExtend);
        selection_.Font().SetHidden(false);
        selection_.Font().Shading().SetForegroundPatternColor(0x00FF00);
        selection_.MoveRight(wdCharacter, 1);
        selection_.TypeText(u" ");
        selection_.MoveRight(wdCharacter, 1, wdExtend);
        t = selection_.Range().Text();
        selection_.MoveLeft(wdCharacter, 1, wdExtend);
        if (t == u" ") {
            selection_.MoveRight(wdCharacter, 1);
        }
        selection_.TypeText(u"<0}");
        lastEnd_ = selection_.End();
    }

    Application& word_;
    Selection& selection_;
    long lastEnd_ = 0;
};

TEST(SentenceWalk, EverySentenceBecomesASegmentAndTheWalkEnds) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("walk.docx"), R"PY(
d.add_paragraph("Hello world. Second one!")
d.add_paragraph("Next para")
d.add_paragraph("   ")
t = d.add_table(rows=1, cols=1)
t.cell(0, 0).text = "Cell text"
d.add_paragraph("Last words.")
)PY");
    Application word;
    Document& document = word.Documents().Open(file);
    word.Selection().HomeKey(wdStory);
    Walk walk(word);
    EXPECT_LT(walk.Run(), 100);
    std::u16string text = document.Range().Text();
    EXPECT_EQ(text,
              u"{0>Hello world. <}E{>HELLO WORLD. <0}{0>Second one!<}E{>SECOND ONE! <0}\r"
              u"{0>Next para.<}E{>NEXT PARA <0}\r"
              u"   \r"
              u"{0>Cell text.<}E{>CELL TEXT <0}\r\a\r\a"
              u"{0>Last words.<}E{>LAST WORDS. <0}\r");
    document.Save();
    auto read = ReadWithPythonDocx(file);
    EXPECT_EQ(read["tables"][0][0][0], "{0>Cell text.<}E{>CELL TEXT <0}");
    EXPECT_EQ(read["paragraphs"][1]["text"], "{0>Next para.<}E{>NEXT PARA <0}");
    bool greenTranslation = false;
    for (const auto& run : read["paragraphs"][1]["runs"]) {
        // The blank and the close mark typed behind the translation continue its formatting
        // (the walk clears the marks' shading itself).
        if (run["text"].get<std::string>().rfind("NEXT PARA", 0) == 0) {
            greenTranslation = run["shd"] == "solid" && run["shdColor"] == "00FF00";
        }
    }
    EXPECT_TRUE(greenTranslation) << read["paragraphs"][1].dump();
}

}  // namespace
}  // namespace zudu::word
