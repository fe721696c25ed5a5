// Paragraph splits and joins where the text sits inside other elements: hyperlinks, bookmarks,
// a section break; what python-docx and the engine read afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/word/application.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::MakeDocx;
using testing::PackageParts;
using testing::ParagraphIds;
using testing::RunPython;
using testing::ScratchFolder;

constexpr const char* kLinked = R"PY(
from docx.oxml import parse_xml
from docx.enum.section import WD_SECTION
W = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
p = d.add_paragraph("See ")
rid = d.part.relate_to("https://example.org/", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink", is_external=True)
p._p.append(parse_xml('<w:hyperlink %s r:id="%s"><w:r><w:t>the linked words</w:t></w:r></w:hyperlink>' % (W, rid)))
p._p.append(parse_xml('<w:r %s><w:t xml:space="preserve"> here.</w:t></w:r>' % W))
q = d.add_paragraph()
q._p.append(parse_xml('<w:bookmarkStart %s w:id="7" w:name="mark"/>' % W))
q._p.append(parse_xml('<w:r %s><w:t>Marked text</w:t></w:r>' % W))
q._p.append(parse_xml('<w:bookmarkEnd %s w:id="7"/>' % W))
d.add_section(WD_SECTION.NEW_PAGE)
d.add_paragraph("Second section.")
)PY";

constexpr const char* kDescribe = R"PY(
import sys, docx
from docx.oxml.ns import qn
d = docx.Document(sys.argv[1])
for p in d.element.body.iter(qn('w:p')):
    parts = []
    for child in p:
        tag = child.tag.split('}')[1]
        if tag == 'hyperlink':
            parts.append('[' + ''.join(t.text for t in child.iter(qn('w:t'))) + ']')
        elif tag == 'r':
            parts.append(''.join(t.text for t in child.iter(qn('w:t'))))
        elif tag in ('bookmarkStart', 'bookmarkEnd'):
            parts.append('<' + tag[8:] + '>')
        elif tag == 'pPr' and child.find(qn('w:sectPr')) is not None:
            parts.append('<section>')
    print(''.join(parts))
)PY";

TEST(StructureEdits, SplittingInsideAHyperlinkKeepsBothHalvesLinked) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("linked.docx"), kLinked);
    Application word;
    Document& document = word.Documents().Open(file);
    std::u16string text = document.Range().Text();
    EXPECT_EQ(text.substr(0, text.find(u'\r')), u"See the linked words here.");
    long linked = static_cast<long>(text.find(u"linked"));
    document.Range(linked, linked).InsertParagraph();
    long marked = static_cast<long>(document.Range().Text().find(u"text"));
    document.Range(marked, marked).Select();
    word.Selection().TypeParagraph();
    document.Save();
    EXPECT_EQ(RunPython(kDescribe, {file.string()}),
              "See [the ]\n"
              "[linked words] here.\n"
              "<Start>Marked \n"
              "text<End>\n"
              "<section>\n"
              "Second section.\n");
}

TEST(StructureEdits, JoiningParagraphsKeepsTheSectionBreakAndTheBookmarks) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("joined.docx"), kLinked);
    Application word;
    Document& document = word.Documents().Open(file);
    std::u16string text = document.Range().Text();
    // The first mark and the second paragraph's go: three paragraphs become one, which keeps the
    // last one's properties with its section break (listed first, as the properties come first).
    long first = static_cast<long>(text.find(u'\r'));
    long section = static_cast<long>(text.find(u"\r\r"));
    document.Range(section, section + 1).Delete();
    document.Range(first, first + 1).Delete();
    document.Save();
    EXPECT_EQ(RunPython(kDescribe, {file.string()}),
              "<section>See [the linked words] here.<Start>Marked text<End>\n"
              "Second section.\n");
}

// Word names each paragraph with a w14:paraId that no other paragraph of the document has. A
// split makes a new paragraph (the text in front of the new mark): it must not carry the id of
// the one it was cut from, however the mark came in.
TEST(StructureEdits, AParagraphMadeByASplitDoesNotRepeatTheIdOfTheOneItCameFrom) {
    ScratchFolder folder;
    std::filesystem::path file = folder.CopyFixture("pydocx-comments-rich-para.docx");
    std::vector<std::string> before = ParagraphIds(PackageParts(file)["word/document.xml"]);
    ASSERT_FALSE(before.empty());
    Application word;
    Document& document = word.Documents().Open(file);
    const auto at = [&](std::u16string_view text) {
        return static_cast<long>(document.Range().Text().find(text));
    };
    // In the middle of a paragraph, at its end, in an empty one, and typed paragraphs.
    document.Range(at(u"text worthy"), at(u"text worthy")).InsertParagraph();
    document.Range(at(u"Document text") + 13, at(u"Document text") + 13).InsertParagraph();
    document.Range(at(u"\r\r") + 1, at(u"\r\r") + 1).InsertParagraph();
    document.Range(at(u"Other"), at(u"Other")).Select();
    word.Selection().TypeText(u"One\rTwo\r\nThree\n");
    document.Save();

    std::vector<std::string> after = ParagraphIds(PackageParts(file)["word/document.xml"]);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_TRUE(std::adjacent_find(after.begin(), after.end()) == after.end())
        << "an id stands twice";
    // Every paragraph that was there keeps its id; the new ones have none.
    EXPECT_EQ(after, before);
    EXPECT_EQ(Application().Documents().Open(file).Range().Paragraphs().Count(),
              static_cast<long>(before.size()) + 6);
}

}  // namespace
}  // namespace zudu::word
