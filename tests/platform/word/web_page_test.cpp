// Saving as a web page: the page is read back by Python's own HTML parser, which knows nothing of
// the engine, and compared with what python-docx reads from the document.

#include "platform/word/web_page.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "platform/word/word_error.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::MakeDocx;
using testing::ReadBytes;
using testing::ReadWithPythonDocx;
using testing::ScratchFolder;

// What a browser's parser sees in the page: paragraphs (all text, and the text not inside a
// display:none element), styled spans, pictures, tables, text boxes and every tag used.
constexpr const char* kReadPageProgram = R"PY(
import sys, json, urllib.parse
from html.parser import HTMLParser

VOID = {"br", "img", "meta", "hr", "link", "input"}

class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.tags = {}
        self.title = ""
        self.charset = None
        self.paragraphs = []
        self.spans = []
        self.images = []
        self.tables = []
        self.textboxes = []
        self.cell = None
        self.box = None

    def hidden(self):
        return any("display:none" in (a.get("style") or "").replace(" ", "") for _, a in self.stack)

    def starttag(self, tag, attrs):
        a = dict(attrs)
        self.tags[tag] = self.tags.get(tag, 0) + 1
        if tag == "meta" and "charset" in a:
            self.charset = a["charset"]
        if tag == "img":
            self.images.append({"src": urllib.parse.unquote(a.get("src", "")), "hidden": self.hidden()})
        if tag == "p":
            self.paragraphs.append({"text": "", "visible": ""})
            # A cell or a text box reads as its paragraphs joined by line ends.
            if self.inside("td") and self.tables[-1][-1][-1] is not None:
                self.tables[-1][-1][-1] += "\n"
            if self.inside_box() and self.textboxes[-1] is not None:
                self.textboxes[-1] += "\n"
        if tag == "span":
            self.spans.append({"style": a.get("style", ""), "text": ""})
        if tag == "table":
            self.tables.append([])
        if tag == "tr":
            self.tables[-1].append([])
        if tag == "td":
            self.tables[-1][-1].append(None)
        if tag == "div" and a.get("class") == "text-box":
            self.textboxes.append(None)
        return a

    def handle_starttag(self, tag, attrs):
        a = self.starttag(tag, attrs)
        if tag not in VOID:
            self.stack.append((tag, a))

    def handle_startendtag(self, tag, attrs):
        self.starttag(tag, attrs)

    def handle_endtag(self, tag):
        while self.stack:
            open_tag, _ = self.stack.pop()
            if open_tag == tag:
                break
        if tag == "br" and self.paragraphs:
            self.paragraphs[-1]["text"] += "\n"

    def inside(self, tag):
        return any(t == tag for t, _ in self.stack)

    def inside_box(self):
        return any(t == "div" and a.get("class") == "text-box" for t, a in self.stack)

    @staticmethod
    def append(texts, data):
        texts[-1] = (texts[-1] or "") + data

    def handle_data(self, data):
        if self.inside("title"):
            self.title += data
            return
        if self.inside("style"):
            return
        if self.inside("p") and self.paragraphs:
            self.paragraphs[-1]["text"] += data
            if not self.hidden():
                self.paragraphs[-1]["visible"] += data
        if self.inside("span") and self.spans:
            self.spans[-1]["text"] += data
        if not self.inside("p"):
            return
        if self.inside("td"):
            self.append(self.tables[-1][-1], data)
        if self.inside_box():
            self.append(self.textboxes, data)

page = Page()
page.feed(open(sys.argv[1], encoding="utf-8").read())
page.close()
def joined(text):
    return (text or "")[1:] if (text or "").startswith("\n") else (text or "")

page.tables = [[[joined(c) for c in row] for row in table] for table in page.tables]
page.textboxes = [joined(t) for t in page.textboxes]
print(json.dumps({"title": page.title, "charset": page.charset, "tags": page.tags,
                  "paragraphs": page.paragraphs, "spans": page.spans, "images": page.images,
                  "tables": page.tables, "textboxes": page.textboxes}))
)PY";

// Runs the page reader with the page path as its only argument and parses the single JSON line it
// prints. The reader opens the file as UTF-8 whatever the page declares.
nlohmann::json ReadPage(const std::filesystem::path& page) {
    return nlohmann::json::parse(testing::RunPython(kReadPageProgram, {page.string()}));
}

// Every <p> in page order, hidden parts included, together with those inside table cells and text
// boxes.
std::vector<std::string> ParagraphTexts(const nlohmann::json& page) {
    std::vector<std::string> texts;
    for (const auto& paragraph : page["paragraphs"]) {
        texts.push_back(paragraph["text"]);
    }
    return texts;
}

// Each test runs once for wdFormatHTML and once for wdFormatFilteredHTML. scratch_ is declared
// before word_, so word_ is destroyed first, closing its documents before the folder is removed.
class WebPageTest : public ::testing::TestWithParam<int> {
  protected:
    // The returned reference belongs to word_'s document collection and stays valid only as long
    // as the fixture.
    Document& Open(const std::filesystem::path& file) { return word_.Documents().Open(file); }

    ScratchFolder scratch_;
    Application word_;
};

INSTANTIATE_TEST_SUITE_P(HtmlFormats, WebPageTest,
                         ::testing::Values(wdFormatHTML, wdFormatFilteredHTML));

// python-docx reads the copy before SaveAs turns the open document into a page. Both file names
// share the stem "test", which must become the page title.
TEST_P(WebPageTest, TheTextOfARealDocumentIsThePagesText) {
    Document& document = Open(scratch_.CopyFixture("pydocx-test.docx", "test.docx"));
    const auto expected = ReadWithPythonDocx(scratch_.File("test.docx"));
    document.SaveAs(scratch_.File("test.htm"), GetParam());

    const auto page = ReadPage(scratch_.File("test.htm"));
    EXPECT_EQ(page["charset"], "utf-8");
    EXPECT_EQ(page["title"], "test");
    std::vector<std::string> wanted;
    for (const auto& paragraph : expected["paragraphs"]) {
        wanted.push_back(paragraph["text"]);
    }
    std::vector<std::string> got = ParagraphTexts(page);
    // Table cells hold paragraphs of their own; python-docx lists only the body's.
    got.resize(std::min(got.size(), wanted.size()));
    EXPECT_EQ(got, wanted);
}

// The reader gives each cell as its paragraphs joined by "\n", the same nested shape python-docx
// reports, so the two tables compare directly.
TEST_P(WebPageTest, TablesKeepTheirRowsAndCells) {
    Document& document = Open(scratch_.CopyFixture("pydocx-tbl-2x2-table.docx", "table.docx"));
    const auto expected = ReadWithPythonDocx(scratch_.File("table.docx"));
    document.SaveAs(scratch_.File("table.htm"), GetParam());
    EXPECT_EQ(ReadPage(scratch_.File("table.htm"))["tables"], expected["tables"]);

    Document& tables = Open(scratch_.CopyFixture("mammoth-tables.docx", "tables.docx"));
    const auto expectedTables = ReadWithPythonDocx(scratch_.File("tables.docx"));
    tables.SaveAs(scratch_.File("tables.htm"), GetParam());
    EXPECT_EQ(ReadPage(scratch_.File("tables.htm"))["tables"], expectedTables["tables"]);
}

// The page must hold exactly one text-box div, and its text must equal python-docx's first entry.
TEST_P(WebPageTest, TheTextOfATextBoxFollowsItsAnchor) {
    Document& document = Open(scratch_.CopyFixture("mammoth-text-box.docx", "box.docx"));
    const auto expected = ReadWithPythonDocx(scratch_.File("box.docx"));
    // python-docx also lists the copy of the text box kept for older readers.
    ASSERT_GE(expected["textboxes"].size(), 1u);
    document.SaveAs(scratch_.File("box.htm"), GetParam());
    const auto page = ReadPage(scratch_.File("box.htm"));
    ASSERT_EQ(page["textboxes"].size(), 1u);
    EXPECT_EQ(page["textboxes"][0], expected["textboxes"][0]);
}

// The space and the '#' in the name force the picture folder's address to be percent-encoded. The
// reader unquotes src, so the check sees the plain relative path.
TEST_P(WebPageTest, InlinePicturesAreFilesInAFolderBesideThePage) {
    Document& document = Open(scratch_.CopyFixture("mammoth-tiny-picture.docx", "my pic #1.docx"));
    const std::string media =
        testing::PackageParts(scratch_.File("my pic #1.docx")).at("word/media/image1.png");
    document.SaveAs(scratch_.File("my pic #1.htm"), GetParam());

    const auto page = ReadPage(scratch_.File("my pic #1.htm"));
    ASSERT_EQ(page["images"].size(), 1u);
    const std::string source = page["images"][0]["src"];
    // rfind with position 0 matches only at the start, which makes this a starts-with check on the
    // picture folder's name.
    EXPECT_EQ(source.rfind("my pic #1_files/", 0), 0u) << source;
    // The picture file must match the package's media part byte for byte.
    EXPECT_EQ(ReadBytes(scratch_.Path() / source), media);
}

// A ReadWithPythonDocx-free check of how run formatting turns into CSS on spans.
TEST_P(WebPageTest, FormattingBecomesStyleAndHiddenTextStaysButIsNotShown) {
    Document& document = Open(MakeDocx(scratch_.File("f.docx"), "d.add_paragraph('Start')"));
    Selection& selection = word_.Selection();
    selection.EndKey(wdLine);
    selection.TypeText(u" note");
    // After typing, the paragraph reads "Start note", and moving four characters left selects
    // "note".
    selection.MoveLeft(wdCharacter, 4, wdExtend);
    selection.Font().SetHidden(true);
    selection.Font().SetColor(0x0000FF);  // red in Word's BGR numbers
    selection.HomeKey(wdLine);
    // HomeKey collapses the selection to the line start, and five characters right select "Start",
    // leaving the space between the words unformatted.
    selection.MoveRight(wdCharacter, 5, wdExtend);
    selection.Font().Shading().SetBackgroundPatternColor(0x00FFFF);  // yellow
    selection.Font().SetNameAscii(u"Courier New");
    document.SaveAs(scratch_.File("f.htm"), GetParam());

    const auto page = ReadPage(scratch_.File("f.htm"));
    ASSERT_EQ(page["paragraphs"].size(), 1u);
    EXPECT_EQ(page["paragraphs"][0]["text"], "Start note");
    // Only the text outside display:none counts as visible, so the hidden "note" drops out and the
    // plain space stays.
    EXPECT_EQ(page["paragraphs"][0]["visible"], "Start ");
    // Spans are matched by their exact text, so each formatted run needs a span of its own. The
    // flags catch the case where no span matches and the loop checks nothing.
    bool sawShaded = false, sawHidden = false;
    for (const auto& span : page["spans"]) {
        const std::string style = span["style"];
        if (span["text"] == "Start") {
            sawShaded = true;
            EXPECT_NE(style.find("background:#ffff00"), std::string::npos) << style;
            EXPECT_NE(style.find("font-family:'Courier New'"), std::string::npos) << style;
        }
        if (span["text"] == "note") {
            sawHidden = true;
            EXPECT_NE(style.find("display:none"), std::string::npos) << style;
            EXPECT_NE(style.find("color:#ff0000"), std::string::npos) << style;
        }
    }
    EXPECT_TRUE(sawShaded);
    EXPECT_TRUE(sawHidden);
}

// Checks that text and font names are escaped, not emitted as markup.
TEST_P(WebPageTest, DocumentTextAndFontNamesCannotInjectMarkup) {
    const std::u16string hostile =
        u"<script>alert(\"x\")</script> & <img src=x onerror=alert(1)> '\"";
    Document& document = Open(MakeDocx(scratch_.File("h.docx"), "d.add_paragraph('')"));
    Selection& selection = word_.Selection();
    selection.TypeText(hostile);
    // Extends back to the line start so that the font name applies to all of the typed text.
    selection.HomeKey(wdLine, wdExtend);
    // The quote and the closing bracket in the name would break out of a style attribute if they
    // were not escaped.
    selection.Font().SetNameAscii(u"x'\"><script>alert(2)</script>");
    document.SaveAs(scratch_.File("h.htm"), GetParam());

    const auto page = ReadPage(scratch_.File("h.htm"));
    // The reader counts every tag it meets, so an unescaped <script> or <img> would show up here.
    EXPECT_FALSE(page["tags"].contains("script"));
    EXPECT_FALSE(page["tags"].contains("img"));
    ASSERT_EQ(page["paragraphs"].size(), 1u);
    // The parser converts character references, so the text must read back as exactly what was
    // typed.
    EXPECT_EQ(page["paragraphs"][0]["text"], text::ToUtf8(hostile));
}

// The emoji and 𠀀 are surrogate pairs in UTF-16. They must come out as single UTF-8 characters
// inside one paragraph.
TEST_P(WebPageTest, ChineseTextAndCharactersBeyondTheBasicPlaneSurvive) {
    Document& document = Open(MakeDocx(scratch_.File("c.docx"), "d.add_paragraph('')"));
    const std::u16string text = u"中文翻译 \U0001F600 𠀀 end";
    word_.Selection().TypeText(text);
    document.SaveAs(scratch_.File("c.htm"), GetParam());
    EXPECT_EQ(ParagraphTexts(ReadPage(scratch_.File("c.htm"))),
              std::vector<std::string>{text::ToUtf8(text)});
}

// Once saved as a page, Save writes the page again, and the .docx it came from keeps its bytes.
TEST_P(WebPageTest, AfterSavingAsAPageSaveWritesThePageAgainAndLeavesTheOriginal) {
    const auto original = MakeDocx(scratch_.File("o.docx"), "d.add_paragraph('One')");
    const std::string originalBytes = ReadBytes(original);
    Document& document = Open(original);
    document.SaveAs(scratch_.File("o.htm"), GetParam());
    EXPECT_EQ(document.Format(), DocumentFormat::WebPage);
    EXPECT_EQ(document.Name(), u"o.htm");

    word_.Selection().EndKey(wdStory);
    word_.Selection().TypeText(u" two");
    // Typing must clear Saved, and Save must set it again.
    EXPECT_FALSE(document.Saved());
    document.Save();
    EXPECT_TRUE(document.Saved());
    EXPECT_EQ(ParagraphTexts(ReadPage(scratch_.File("o.htm"))),
              std::vector<std::string>{"One two"});
    EXPECT_EQ(ReadBytes(original), originalBytes);
}

// A failed SaveAs must not leave the document half switched to a page.
TEST_P(WebPageTest, AFailedSaveAsLeavesTheDocumentAWordDocument) {
    const auto original = MakeDocx(scratch_.File("w.docx"), "d.add_paragraph('Kept')");
    Document& document = Open(original);
    // The folder "missing" is never created, so writing the page there throws.
    EXPECT_THROW(document.SaveAs(scratch_.File("missing") / "w.htm", GetParam()), std::exception);
    EXPECT_EQ(document.Format(), DocumentFormat::Docx);
    word_.Selection().TypeText(u"Still ");
    document.Save();
    // The Selection starts at the beginning of the opened document, so the typed text goes in
    // front of "Kept", and Save still writes the .docx.
    EXPECT_EQ(ReadWithPythonDocx(original)["paragraphs"][0]["text"], "Still Kept");
}

// A relative SaveAs name is resolved against the folder given to ChangeFileOpenDirectory, not
// against the process's working folder.
TEST_P(WebPageTest, ARelativeNameGoesIntoTheFileOpenDirectory) {
    Document& document = Open(MakeDocx(scratch_.File("r.docx"), "d.add_paragraph('x')"));
    std::filesystem::create_directories(scratch_.File("out"));
    word_.ChangeFileOpenDirectory(scratch_.File("out"));
    document.SaveAs("r.docx.htm", GetParam());
    EXPECT_TRUE(std::filesystem::exists(scratch_.File("out") / "r.docx.htm"));
}

TEST(WebPageTextTest, EscapingAndAddresses) {
    // The five markup characters become entities, ' becoming &#39;. The control character U+0007
    // is dropped, and the tab is kept.
    EXPECT_EQ(EscapeHtml(u"a<b>&\"'\u0007\tc"), "a&lt;b&gt;&amp;&quot;&#39;\tc");
    // Space, '#', '%' and '?' are percent-encoded, while '.' and '_' stay as they are. Non-ASCII
    // text is encoded byte by byte from its UTF-8, so 文 gives three escapes.
    EXPECT_EQ(EncodeUrlPath("my doc#1%?.docx_files"), "my%20doc%231%25%3F.docx_files");
    EXPECT_EQ(EncodeUrlPath("文"), "%E6%96%87");
}

}  // namespace
}  // namespace zudu::word
