// The steps by which the program annotates words and paragraphs and takes the annotations off
// again, run against the engine: searches from the start, notes typed behind each occurrence,
// translation paragraphs inserted after the line and found again line by line.

#include <gtest/gtest.h>

#include "platform/text/trim.h"
#include "platform/word/application.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::MakeDocx;
using testing::ReadWithPythonDocx;
using testing::ScratchFolder;

class Annotator {
  public:
    explicit Annotator(Application& word) : word_(word), selection_(word.Selection()) {}

    bool Search(std::u16string_view text, bool wholeWord) {
        Find find = selection_.Find();
        find.ClearFormatting();
        find.SetMatchWholeWord(wholeWord);
        find.SetMatchWildcards(false);
        find.SetWrap(wdFindStop);
        find.SetText(text);
        return find.Execute();
    }

    void MarkWord(std::u16string_view word, std::u16string_view note) {
        selection_.HomeKey(wdStory);
        std::u16string search(word);
        while (Search(search, true)) {
            search = selection_.Text();
            selection_.Font().Shading().SetBackgroundPatternColor(0xFF00FF);
            long s = selection_.Range().Start(), e = selection_.Range().End();
            long from = s + static_cast<long>(search.size());
            Range after = document().Range(from, from + static_cast<long>(note.size()) + 2);
            after.Select();
            std::u16string existing = selection_.Text();
            document().Range(s, e).Select();
            if (existing != u"(" + std::u16string(note) + u")") {
                selection_.MoveRight(wdCharacter, 1);
                selection_.TypeText(u"(" + std::u16string(note) + u")");
                selection_.MoveLeft(wdCharacter, static_cast<long>(note.size()) + 2, wdExtend);
                selection_.Font().SetHidden(true);
                selection_.Font().SetColor(255);
                selection_.Font().Shading().SetBackgroundPatternColor(kAutoColor);
                selection_.MoveRight(wdCharacter, 2);
            }
        }
        word_.ActiveWindow().View().SetShowHiddenText(true);
    }

    void UnmarkWord(std::u16string_view word, std::u16string_view note) {
        selection_.HomeKey(wdStory);
        std::u16string search(word);
        std::u16string wanted = u"(" + std::u16string(note) + u")";
        while (Search(search, true)) {
            search = selection_.Text();
            long from = selection_.Range().Start() + static_cast<long>(search.size());
            Range after = document().Range(from, from + static_cast<long>(wanted.size()));
            if (after.Text() == wanted) {
                after.Select();
                selection_.Range().Delete();
                selection_.TypeText(u" ");
            }
        }
    }

    void MarkParagraph(std::u16string_view source, std::u16string_view translation) {
        selection_.HomeKey(wdStory);
        std::u16string search(source);
        while (Search(search, true)) {
            search = selection_.Text();
            long s = selection_.Range().Start(), e = selection_.Range().End();
            selection_.EndKey(wdLine);
            selection_.Range().InsertParagraph();
            selection_.MoveRight(wdCharacter, 1);
            if (!text::TrimWhiteAndControl(selection_.Paragraphs().Item(1).Text()).empty()) {
                selection_.HomeKey(wdLine);
                selection_.Range().InsertParagraph();
            }
            selection_.TypeText(translation);
            selection_.MoveLeft(wdCharacter, static_cast<long>(translation.size()), wdExtend);
            selection_.Font().SetColor(255);
            selection_.Font().Shading().SetBackgroundPatternColor(kAutoColor);
            selection_.MoveRight(wdCharacter, 2);
            long s2 = selection_.Range().Start(), e2 = selection_.Range().End();
            document().Range(s, e).Select();
            selection_.Font().Shading().SetBackgroundPatternColor(0x00FF00);
            document().Range(s2, e2).Select();
        }
    }

    void UnmarkParagraph(std::u16string_view source, std::u16string_view translation) {
        selection_.HomeKey(wdStory);
        std::u16string search(source);
        std::u16string wanted = text::TrimWhiteAndControl(translation);
        while (Search(search, true)) {
            search = selection_.Text();
            selection_.Font().Shading().SetBackgroundPatternColor(kAutoColor);
            bool found = false;
            for (int guard = 0; guard < 1000; ++guard) {
                selection_.EndKey(wdLine);
                long before = selection_.Start();
                selection_.MoveRight(wdCharacter, 1);
                if (text::TrimWhiteAndControl(selection_.Paragraphs().Item(1).Text()) == wanted) {
                    found = true;
                    break;
                }
                if (selection_.Start() == before) {
                    break;  // the end of the document
                }
            }
            if (!found) {
                return;
            }
            long q = selection_.Range().Start();
            document().Range(q, q + static_cast<long>(translation.size())).Select();
            selection_.Range().Delete();
            selection_.TypeBackspace();
        }
    }

  private:
    Document& document() { return word_.ActiveDocument(); }
    Application& word_;
    Selection& selection_;
};

constexpr const char* kText = R"PY(
d.add_paragraph("The bank is open. Banking is slow. A bank-note and another bank.")
d.add_paragraph("Rivers flow to the sea.")
d.add_paragraph("Middle paragraph.")
d.add_paragraph("Rivers flow to the sea.")
)PY";

TEST(AnnotationFlow, WordNotesGoBehindEveryWholeWordOnceAndComeOffAsBlanks) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("words.docx"), kText);
    Application word;
    Document& document = word.Documents().Open(file);
    Annotator annotator(word);
    annotator.MarkWord(u"bank", u"银行");
    annotator.MarkWord(u"bank", u"银行");  // a second time adds no second note
    std::u16string text = document.Range().Text();
    EXPECT_EQ(
        text.substr(0, text.find(u'\r')),
        u"The bank(银行) is open. Banking is slow. A bank(银行)-note and another bank(银行).");
    EXPECT_TRUE(word.ActiveWindow().View().ShowHiddenText());
    document.Save();
    auto runs = ReadWithPythonDocx(file)["paragraphs"][0]["runs"];
    int hiddenNotes = 0;
    for (const auto& run : runs) {
        if (run["text"] == "(银行)") {
            ++hiddenNotes;
            EXPECT_TRUE(run["hidden"]);
            EXPECT_EQ(run["color"], "FF0000");
        }
        if (run["text"] == "bank") {
            EXPECT_EQ(run["fill"], "FF00FF");
        }
    }
    EXPECT_EQ(hiddenNotes, 3);

    annotator.UnmarkWord(u"bank", u"other");
    EXPECT_EQ(document.Range().Text(), text);
    annotator.UnmarkWord(u"bank", u"银行");
    text = document.Range().Text();
    EXPECT_EQ(text.substr(0, text.find(u'\r')),
              u"The bank  is open. Banking is slow. A bank -note and another bank .");
}

TEST(AnnotationFlow, TranslationParagraphsFollowEachOccurrenceAndAreRemovedAgain) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("paragraphs.docx"), kText);
    Application word;
    Document& document = word.Documents().Open(file);
    std::u16string original = document.Range().Text();
    Annotator annotator(word);
    annotator.MarkParagraph(u"Rivers flow to the sea.", u"河流入海。");
    document.Save();
    auto read = ReadWithPythonDocx(file);
    std::vector<std::string> texts;
    for (const auto& paragraph : read["paragraphs"]) {
        texts.push_back(paragraph["text"]);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "The bank is open. Banking is slow. A bank-note and another bank.",
                         "Rivers flow to the sea.", "河流入海。", "Middle paragraph.",
                         "Rivers flow to the sea.", "河流入海。"}));
    EXPECT_EQ(read["paragraphs"][2]["runs"][0]["color"], "FF0000");
    EXPECT_EQ(read["paragraphs"][1]["runs"][0]["fill"], "00FF00");

    annotator.UnmarkParagraph(u"Rivers flow to the sea.", u"河流入海。");
    EXPECT_EQ(document.Range().Text(), original);
    document.Save();
    EXPECT_EQ(ReadWithPythonDocx(file)["paragraphs"].size(), 4u);
}

// The text of a document's runs with their formatting, neighbours of the same formatting joined:
// how the document reads, whatever runs it is cut into.
std::vector<std::string> FormattedStretches(const nlohmann::json& paragraph) {
    std::vector<std::string> stretches;
    std::string last;
    for (const auto& run : paragraph["runs"]) {
        std::string format = run["hidden"].dump() + run["fill"].dump() + run["color"].dump() + "|";
        if (format == last && !stretches.empty()) {
            stretches.back() += run["text"].get<std::string>();
        } else {
            stretches.push_back(format + run["text"].get<std::string>());
        }
        last = format;
    }
    return stretches;
}

// Documents converted from PDF hold whole pages in one paragraph: marking through such a paragraph
// cuts its long run into pieces, and the document must read as the same marks in short ones.
TEST(AnnotationFlow, WordNotesInOneLongParagraphReadAsInShortParagraphs) {
    ScratchFolder folder;
    const std::string sentences =
        "sentences = ['Die bank %d über dem Fluss, 银行 %d: a bank and a river 🏦.' % (i, i) "
        "for i in range(150)]\n";
    std::filesystem::path longFile =
        MakeDocx(folder.File("long.docx"), sentences + "d.add_paragraph(' '.join(sentences))\n");
    std::filesystem::path shortFile = MakeDocx(
        folder.File("short.docx"), sentences + "for s in sentences:\n    d.add_paragraph(s)\n");
    for (const auto& file : {longFile, shortFile}) {
        Application word;
        word.Documents().Open(file);
        Annotator(word).MarkWord(u"bank", u"银行");
        word.ActiveDocument().Save();
    }
    const nlohmann::json longRead = ReadWithPythonDocx(longFile)["paragraphs"];
    const nlohmann::json shortRead = ReadWithPythonDocx(shortFile)["paragraphs"];
    ASSERT_EQ(longRead.size(), 1u);
    ASSERT_EQ(shortRead.size(), 150u);
    std::vector<std::string> joined;
    for (const auto& paragraph : shortRead) {
        std::vector<std::string> stretches = FormattedStretches(paragraph);
        if (!joined.empty() && !stretches.empty() &&
            joined.back().substr(0, joined.back().find('|')) ==
                stretches.front().substr(0, stretches.front().find('|'))) {
            // the space between two sentences joins the plain text on either side
            joined.back() += " " + stretches.front().substr(stretches.front().find('|') + 1);
            stretches.erase(stretches.begin());
        }
        joined.insert(joined.end(), stretches.begin(), stretches.end());
    }
    EXPECT_EQ(FormattedStretches(longRead[0]), joined);
    const std::string text = longRead[0]["text"];
    EXPECT_NE(text.find("Die bank(银行) 149 über dem Fluss, 银行 149: a bank(银行) and a river 🏦."),
              std::string::npos);
}

}  // namespace
}  // namespace zudu::word
