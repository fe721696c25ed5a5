// Real documents as the view shows them, saved as pictures into the build folder.

#include <QPainter>

#include "platform/word/document.h"
#include "platform/word_view/word_view.h"
#include "tests/platform/word_view/support/view_fixture.h"

namespace zudu::word_view::testing {
namespace {

class DocumentScreenshots : public ViewTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DocumentScreenshots, ShowsTheDocument) {
    OpenFixture(GetParam());
    QImage image = Screenshot(std::string("fixture-") + GetParam());
    EXPECT_FALSE(image.isNull());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DocumentScreenshots,
                         ::testing::Values("mammoth-tables.docx", "mammoth-text-box.docx",
                                           "mammoth-tiny-picture.docx", "mammoth-simple-list.docx",
                                           "pydocx-test.docx",
                                           "pydocx-shp-inline-shape-access.docx",
                                           "made-shaded-paragraph.docx", "poi-Bug54771b.docx",
                                           "pydocx-tbl-2x2-table.docx"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

// A translator's document: a heading, Chinese mixed with Latin text, a table, a picture, a list
// and a text box, then a word annotated and a paragraph translated by the program.
TEST_F(ViewTest, ATranslatorsDocumentWithEverythingInIt) {
    QImage picture(160, 90, QImage::Format_RGB32);
    picture.fill(QColor(40, 110, 180));
    QPainter painter(&picture);
    painter.fillRect(20, 20, 50, 50, QColor(250, 200, 40));
    painter.end();
    const std::filesystem::path png = folder_.File("picture.png");
    picture.save(QString::fromStdString(png.string()));
    const std::filesystem::path document =
        folder_.CopyFixture("mammoth-text-box.docx", "mixed.docx");
    word::testing::RunPython(R"PY(
import sys, copy, docx
from docx.shared import Inches
from docx.oxml.ns import qn
box = docx.Document(sys.argv[1])
d = docx.Document()
d.add_heading('River banks 河岸', level=1)
p = d.add_paragraph('The bank of the river is steep. ')
r = p.add_run('银行在河的对岸，')
r.bold = True
p.add_run('and the money bank is across the river.').italic = True
t = d.add_table(rows=2, cols=2)
t.style = 'Table Grid'
t.cell(0, 0).text = 'bank'
t.cell(0, 1).text = '银行；河岸'
t.cell(1, 0).text = 'river'
t.cell(1, 1).text = '河流，江'
d.add_paragraph('A picture of the river:')
d.add_picture(sys.argv[2], width=Inches(1.6))
d.add_paragraph('First point', style='List Number')
d.add_paragraph('Second point 第二点', style='List Number')
for p in box.element.body.iter(qn('w:p')):
    if p.find('.//' + qn('w:txbxContent')) is not None:
        d.element.body.insert(len(d.element.body) - 1, copy.deepcopy(p))
        break
d.save(sys.argv[1])
)PY",
                             {document.string(), png.string()});
    Open(document);
    const std::size_t bank = PositionOf(u"bank of");
    Annotate(bank, bank + 4, u"河岸");
    Document().ActiveWindow().View().SetShowHiddenText(true);
    const std::size_t steep = PositionOf(u"steep.");
    Document().Range(static_cast<long>(steep), static_cast<long>(steep)).Select();
    Selection().EndKey(word::wdLine);
    Selection().TypeParagraph();
    Selection().TypeText(u"河岸很陡。");
    Selection().MoveLeft(word::wdCharacter, 5, word::wdExtend);
    Selection().Font().SetColor(255);
    Selection().Collapse(word::wdCollapseEnd);
    view_->resize(900, 760);
    QImage image = Screenshot("translators-document");
    EXPECT_EQ(image.width(), 900);
}

}  // namespace
}  // namespace zudu::word_view::testing
