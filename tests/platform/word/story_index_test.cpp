// The story index is patched paragraph by paragraph after each edit; it must always equal the
// index a full walk of the XML gives.

#include <gtest/gtest.h>

#include <random>

#include "platform/word/application.h"
#include "platform/word/story.h"
#include "platform/word/word_error.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::MakeDocx;
using testing::ScratchFolder;

void ExpectSameAsFullWalk(Story& story, const std::string& step) {
    std::u16string text(story.text());
    std::vector<Segment> segments(story.segments().begin(), story.segments().end());
    story.Rebuild();
    ASSERT_EQ(story.text(), text) << step;
    ASSERT_EQ(story.segments().size(), segments.size()) << step;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& a = segments[i];
        const Segment& b = story.segments()[i];
        ASSERT_TRUE(a.kind == b.kind && a.node == b.node && a.run == b.run &&
                    a.paragraph == b.paragraph && a.start == b.start && a.length == b.length)
            << step << " segment " << i;
    }
}

// Random typing, formatting, deleting and paragraph splits, checking the index after each.
void EditAtRandom(Application& word, Document& document, unsigned seed, int steps) {
    Story& story = document.MainStory();
    Selection& selection = word.Selection();
    std::mt19937 random(seed);
    for (int step = 0; step < steps; ++step) {
        long length = document.Range().End();
        long a = static_cast<long>(random() % static_cast<unsigned>(length));
        long b = std::min(length, a + static_cast<long>(random() % 12));
        std::string what;
        try {
            switch (random() % 6) {
                case 0:
                    what = "type";
                    document.Range(a, a).Select();
                    selection.TypeText(u"xy");
                    break;
                case 1:
                    what = "shade";
                    document.Range(a, b).Select();
                    selection.Font().Shading().SetBackgroundPatternColor(0x00FF00);
                    break;
                case 2:
                    what = "delete";
                    document.Range(a, b).Delete();
                    break;
                case 3:
                    what = "paragraph";
                    document.Range(a, a).InsertParagraph();
                    break;
                case 4:
                    what = "hide";
                    document.Range(a, b).Font().SetHidden(true);
                    break;
                default:
                    what = "replace";
                    document.Range(a, b).Select();
                    selection.TypeText(u"R");
                    break;
            }
        } catch (const WordError&) {
            // Typing at a row end is refused; the index must still be whole.
        }
        ExpectSameAsFullWalk(story, std::to_string(step) + " " + what + " " + std::to_string(a) +
                                        "-" + std::to_string(b));
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

TEST(StoryIndex, EditsKeepTheIndexEqualToAFullWalk) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("mixed.docx"), R"PY(
from docx.oxml import parse_xml
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
d.add_paragraph("Opening words. A second sentence here!")
p = d.add_paragraph("Mixed ")
p.add_run("bold").bold = True
p.add_run(" and plain\ttabbed.")
t = d.add_table(rows=2, cols=2)
for r in range(2):
    for c in range(2):
        t.cell(r, c).text = "cell %d %d" % (r, c)
f = d.add_paragraph("Page ")
f._p.append(parse_xml('<w:fldSimple %s w:instr=" PAGE "><w:r><w:t>7</w:t></w:r></w:fldSimple>' % W))
d.add_paragraph("Closing line of the text.")
)PY");
    Application word;
    Document& document = word.Documents().Open(file);
    EditAtRandom(word, document, 20261212, 300);
    document.Save();
    EXPECT_FALSE(testing::ReadWithPythonDocx(file)["paragraphs"].empty());
}

// A text of more than 2,048 bytes in one run is cut into runs of about 1,024 bytes at its first
// edit, and an edit inside a paragraph walks only the runs it touched, also inside a hyperlink.
TEST(StoryIndex, EditsInALongRunAndInAHyperlinkKeepTheIndexEqualToAFullWalk) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("long.docx"), R"PY(
from docx.oxml import parse_xml
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
d.add_paragraph("Short opening line.")
d.add_paragraph(" ".join("Wörter %d über die Bank am Fluss, 银行 %d." % (i, i) for i in range(160)))
p = d.add_paragraph("Before the link ")
p._p.append(parse_xml('<w:hyperlink %s w:anchor="x"><w:r><w:t xml:space="preserve">linked </w:t></w:r>'
                      '<w:r><w:rPr><w:b/></w:rPr><w:t>bold words</w:t></w:r></w:hyperlink>' % W))
p.add_run(" and after it.")
d.add_paragraph("Closing line of the text.")
)PY");
    Application word;
    Document& document = word.Documents().Open(file);
    const std::u16string original(document.MainStory().text());
    EditAtRandom(word, document, 20261213, 300);
    document.Save();
    EXPECT_FALSE(testing::ReadWithPythonDocx(file)["paragraphs"].empty());
    Application reader;
    // The edits format some text hidden: the whole story is compared, hidden text included.
    Range whole = reader.Documents().Open(file).Range();
    whole.TextRetrievalMode().SetIncludeHiddenText(true);
    EXPECT_EQ(whole.Text(), std::u16string(document.MainStory().text()));
    EXPECT_NE(original, std::u16string(document.MainStory().text()));
}

class EveryRealDocument : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryRealDocument, RandomEditsKeepTheIndexWholeAndTheFileReadable) {
    ScratchFolder folder;
    std::filesystem::path file = folder.CopyFixture(GetParam());
    {
        Application word;
        Document& document = word.Documents().Open(file);
        EditAtRandom(word, document, 7, 120);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        document.Save();
    }
    Application word;
    EXPECT_GT(word.Documents().Open(file).Range().End(), 0);
    if (std::string(GetParam()) != "mammoth-strict-format.docx") {
        testing::ReadWithPythonDocx(file);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RealDocuments, EveryRealDocument,
    ::testing::Values("mammoth-footnotes.docx", "mammoth-simple-list.docx", "mammoth-tables.docx",
                      "mammoth-text-box.docx", "mammoth-tiny-picture.docx",
                      "mammoth-strict-format.docx", "mammoth-utf8-bom.docx",
                      "pydocx-comments-rich-para.docx", "pydocx-num-having-numbering-part.docx",
                      "pydocx-tbl-2x2-table.docx", "pydocx-shp-inline-shape-access.docx",
                      "pydocx-test.docx"));

}  // namespace
}  // namespace zudu::word
