// Inline pictures through the clipboard, and the fields the engine reports.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/word/application.h"
#include "platform/word/word_error.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::MakeDocx;
using testing::PackageParts;
using testing::ReadWithPythonDocx;
using testing::ScratchFolder;

// A 2 x 3 pixel, 24-bit bitmap file.
std::string TinyBitmap() {
    const int width = 2, height = 3, rowBytes = 8;
    std::string bytes = "BM";
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    put(54 + rowBytes * height, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(rowBytes * height, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    bytes += std::string(rowBytes * height, '\x7F');
    return bytes;
}

TEST(Pictures, CopiedPictureHasTheDocumentsImageAndPastesAsANewOne) {
    ScratchFolder folder;
    std::filesystem::path file = folder.CopyFixture("mammoth-tiny-picture.docx");
    std::string image = PackageParts(file)["word/media/image1.png"];
    Application word;
    Document& document = word.Documents().Open(file);
    ASSERT_EQ(document.Range().InlineShapes().Count(), 1);
    document.Range().InlineShapes().Item(1).Range().Copy();
    std::optional<ClipboardPicture> copied = word.clipboard().Picture();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->mediaType, "image/png");
    EXPECT_EQ(copied->bytes, image);

    word.Selection().EndKey(wdStory);
    word.Selection().PasteAndFormat(0);
    EXPECT_EQ(document.Range().InlineShapes().Count(), 2);
    std::u16string text = document.Range().Text();
    EXPECT_EQ(text.substr(text.size() - 2), u"\x01\r");
    document.Save();

    EXPECT_EQ(ReadWithPythonDocx(file)["inlineShapes"], 2);
    Application again;
    Document& reopened = again.Documents().Open(file);
    reopened.Range().InlineShapes().Item(2).Range().Copy();
    EXPECT_EQ(again.clipboard().Picture()->bytes, image);
}

TEST(Pictures, PastedBitmapGoesWhereTheInsertionPointIs) {
    ScratchFolder folder;
    std::filesystem::path file =
        MakeDocx(folder.File("paste.docx"), "d.add_paragraph('left right')");
    Application word;
    Document& document = word.Documents().Open(file);
    word.clipboard().SetPicture({"image/bmp", TinyBitmap(), std::nullopt});
    document.Range(4, 5).Select();  // the blank: replaced by the picture
    word.Selection().PasteAndFormat(0);
    EXPECT_EQ(document.Range().Text(), u"left\x01right\r");
    EXPECT_EQ(word.Selection().Start(), 5);
    document.Save();
    auto read = ReadWithPythonDocx(file);
    EXPECT_EQ(read["inlineShapes"], 1);
    EXPECT_EQ(read["paragraphs"][0]["text"], "leftright");
    auto parts = PackageParts(file);
    EXPECT_NE(parts["[Content_Types].xml"].find("Extension=\"bmp\""), std::string::npos);
    std::string program = R"PY(
import sys, docx
shape = docx.Document(sys.argv[1]).inline_shapes[0]
print(shape.width, shape.height)
)PY";
    EXPECT_EQ(testing::RunPython(program, {file.string()}), "19050 28575\n");
}

TEST(Pictures, PicturesOfASelectionAreListedInOrder) {
    ScratchFolder folder;
    std::filesystem::path file = folder.CopyFixture("pydocx-shp-inline-shape-access.docx");
    Application word;
    Document& document = word.Documents().Open(file);
    std::u16string text = document.Range().Text();
    long count = static_cast<long>(std::count(text.begin(), text.end(), u'\x01'));
    document.Range().Select();
    InlineShapes shapes = word.Selection().InlineShapes();
    ASSERT_EQ(shapes.Count(), count);
    long previous = -1;
    for (long i = 1; i <= shapes.Count(); ++i) {
        Range at = shapes.Item(i).Range();
        EXPECT_GT(at.Start(), previous);
        EXPECT_EQ(at.Text(), u"\x01");
        previous = at.Start();
    }
}

TEST(Pictures, PastingAnEmptyClipboardFails) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("empty.docx"), "d.add_paragraph('x')");
    Application word;
    word.Documents().Open(file);
    EXPECT_THROW(word.Selection().PasteAndFormat(0), WordError);
}

TEST(Fields, ATableOfContentsShowsItsResultAndHasType13) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("toc.docx"), R"PY(
from docx.oxml import parse_xml
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
d.add_paragraph("Before the contents.")
p = d.add_paragraph()
for xml in ['<w:r %s><w:fldChar w:fldCharType="begin"/></w:r>',
            '<w:r %s><w:instrText xml:space="preserve"> TOC \\o "1-3" \\h </w:instrText></w:r>',
            '<w:r %s><w:fldChar w:fldCharType="separate"/></w:r>',
            '<w:r %s><w:t>Chapter one. 1</w:t></w:r>']:
    p._p.append(parse_xml(xml % W))
q = d.add_paragraph()
for xml in ['<w:r %s><w:t>Chapter two. 2</w:t></w:r>',
            '<w:r %s><w:fldChar w:fldCharType="end"/></w:r>']:
    q._p.append(parse_xml(xml % W))
r = d.add_paragraph("Page ")
r._p.append(parse_xml('<w:fldSimple %s w:instr=" PAGE "><w:r><w:t>3</w:t></w:r></w:fldSimple>' % W))
d.add_paragraph("After.")
)PY");
    Application word;
    Document& document = word.Documents().Open(file);
    std::u16string text = document.Range().Text();
    EXPECT_EQ(text, u"Before the contents.\rChapter one. 1\rChapter two. 2\rPage 3\rAfter.\r");

    long two = static_cast<long>(text.find(u"Chapter two"));
    document.Range(two, two + 5).Select();
    ASSERT_EQ(word.Selection().Fields().Count(), 1);
    EXPECT_EQ(word.Selection().Fields().Item(1).Type(), wdFieldTOC);

    long page = static_cast<long>(text.find(u"3\r"));
    EXPECT_EQ(document.Range(page, page + 1).Fields().Item(1).Type(), 33);
    EXPECT_EQ(document.Range(0, 6).Fields().Count(), 0);

    // Typing inside the result keeps the field around it.
    document.Range(two, two).Select();
    word.Selection().TypeText(u"New ");
    document.Save();
    Application again;
    Document& reopened = again.Documents().Open(file);
    long moved = static_cast<long>(reopened.Range().Text().find(u"New Chapter two"));
    ASSERT_GE(moved, 0);
    EXPECT_EQ(reopened.Range(moved, moved + 3).Fields().Item(1).Type(), wdFieldTOC);
}

TEST(Shapes, TextBoxTextCanBeReplacedAndTypedInto) {
    ScratchFolder folder;
    std::filesystem::path file = folder.CopyFixture("mammoth-text-box.docx");
    Application word;
    Document& document = word.Documents().Open(file);
    ASSERT_EQ(document.Shapes().Count(), 1);
    Shape box = document.Shapes().Item(1);
    box.Select();
    EXPECT_EQ(word.Selection().Text(), box.TextFrame().TextRange().Text());
    EXPECT_GE(word.Selection().Sentences().Count(), 1);

    box.TextFrame().TextRange().SetText(u"");
    EXPECT_EQ(box.TextFrame().TextRange().Text(), u"\r");
    box.Select();
    word.Selection().TypeText(u"{0>Hello.<}E{>Hallo <0}");
    word.Selection().TypeParagraph();
    word.Selection().TypeText(u"Second.");
    EXPECT_EQ(box.TextFrame().TextRange().Text(), u"{0>Hello.<}E{>Hallo <0}\rSecond.\r");
    document.Save();
    auto read = ReadWithPythonDocx(file);
    ASSERT_EQ(read["textboxes"].size(), 2u);
    EXPECT_EQ(read["textboxes"][0], "{0>Hello.<}E{>Hallo <0}\nSecond.");
    EXPECT_EQ(read["textboxes"][1], read["textboxes"][0]);
}

}  // namespace
}  // namespace zudu::word
