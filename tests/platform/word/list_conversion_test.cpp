// Automatic list numbers turned into text: formats, levels, start values, restarts.

#include <gtest/gtest.h>

#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::MakeDocx;
using testing::ReadWithPythonDocx;
using testing::ScratchFolder;

// A three-level list: "1." decimal; "%1.%2)" lower letters from 3; "%3." upper roman. The second
// numbering instance of the same list restarts level 0 at 7.
constexpr const char* kMultiLevel = R"PY(
from docx.oxml import parse_xml
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
numbering = d.part.numbering_part.element
numbering.insert(0, parse_xml(
  '<w:abstractNum %s w:abstractNumId="90">'
  '<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%%1."/>'
  '<w:pPr><w:ind w:left="360" w:hanging="360"/></w:pPr></w:lvl>'
  '<w:lvl w:ilvl="1"><w:start w:val="3"/><w:numFmt w:val="lowerLetter"/><w:lvlText w:val="%%1.%%2)"/>'
  '<w:suff w:val="space"/></w:lvl>'
  '<w:lvl w:ilvl="2"><w:start w:val="1"/><w:numFmt w:val="upperRoman"/><w:lvlText w:val="%%3."/>'
  '<w:suff w:val="nothing"/></w:lvl>'
  '</w:abstractNum>' % W))
numbering.append(parse_xml('<w:num %s w:numId="90"><w:abstractNumId w:val="90"/></w:num>' % W))
numbering.append(parse_xml('<w:num %s w:numId="91"><w:abstractNumId w:val="90"/>'
  '<w:lvlOverride w:ilvl="0"><w:startOverride w:val="7"/></w:lvlOverride></w:num>' % W))
def item(text, num, level):
    p = d.add_paragraph(text)
    p._p.get_or_add_pPr().append(parse_xml(
        '<w:numPr %s><w:ilvl w:val="%d"/><w:numId w:val="%d"/></w:numPr>' % (W, level, num)))
item("one", 90, 0)
item("one c", 90, 1)
item("one d", 90, 1)
item("one d I", 90, 2)
item("two", 90, 0)
item("two c", 90, 1)
d.add_paragraph("plain")
item("seven", 91, 0)
)PY";

std::vector<std::string> ParagraphTexts(const nlohmann::json& read) {
    std::vector<std::string> texts;
    for (const auto& paragraph : read["paragraphs"]) {
        texts.push_back(paragraph["text"]);
    }
    return texts;
}

TEST(ListConversion, LevelsFormatsStartsAndRestartsBecomeText) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("levels.docx"), kMultiLevel);
    Application word;
    Document& document = word.Documents().Open(file);
    document.Range().ListFormat().ConvertNumbersToText();
    document.Save();
    EXPECT_EQ(ParagraphTexts(ReadWithPythonDocx(file)),
              (std::vector<std::string>{"1.\tone", "1.c) one c", "1.d) one d", "I.one d I",
                                        "2.\ttwo", "2.c) two c", "plain", "7.\tseven"}));
}

TEST(ListConversion, StyleNumberingIsCountedAndSwitchedOff) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("styles.docx"), R"PY(
d.add_paragraph("First", style="List Number")
d.add_paragraph("Second", style="List Number")
d.add_paragraph("Dot", style="List Bullet")
)PY");
    Application word;
    Document& document = word.Documents().Open(file);
    document.Range().ListFormat().ConvertNumbersToText();
    std::u16string text = document.Range().Text();
    EXPECT_EQ(text.substr(0, 19), u"1.\tFirst\r2.\tSecond\r");
    EXPECT_GE(text[19], 0x80);  // the bullet character (a symbol font's) stands before "Dot"
    EXPECT_EQ(text.substr(20), u"\tDot\r");
    document.Save();

    // Converted paragraphs no longer belong to a list: converting again adds nothing.
    Application again;
    Document& reopened = again.Documents().Open(file);
    reopened.Range().ListFormat().ConvertNumbersToText();
    EXPECT_EQ(reopened.Range().Text(), text);
}

TEST(ListConversion, RealDocumentWithNumberingPart) {
    ScratchFolder folder;
    std::filesystem::path file = folder.CopyFixture("mammoth-simple-list.docx");
    Application word;
    Document& document = word.Documents().Open(file);
    std::u16string before = document.Range().Text();
    document.Range().ListFormat().ConvertNumbersToText();
    std::u16string after = document.Range().Text();
    EXPECT_GT(after.size(), before.size());
    EXPECT_NE(after.find(u"Apple"), std::u16string::npos);
    document.Save();
    auto texts = ParagraphTexts(ReadWithPythonDocx(file));
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0], "Apple");
    EXPECT_EQ(texts[0].substr(texts[0].size() - 5), "Apple");
}

TEST(ListConversion, StartsAtTheEdgeOfTheirRangeGiveShortNumbersWithoutOverflow) {
    // Letters from 2^31-1 with eight references took gigabytes; starts of -2^31 and 2^31-1
    // overflowed the counters.
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("edges.docx"), R"PY(
from docx.oxml import parse_xml
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
numbering = d.part.numbering_part.element
def level(id, start, fmt, text):
    numbering.insert(0, parse_xml(
      '<w:abstractNum %s w:abstractNumId="%d"><w:lvl w:ilvl="0"><w:start w:val="%d"/>'
      '<w:numFmt w:val="%s"/><w:lvlText w:val="%s"/></w:lvl></w:abstractNum>' % (W, id, start, fmt, text)))
    numbering.append(parse_xml('<w:num %s w:numId="%d"><w:abstractNumId w:val="%d"/></w:num>' % (W, id, id)))
level(80, 2147483647, "lowerLetter", "%1" * 8)
level(81, -2147483648, "decimal", "%1.")
level(82, 1, "decimal", "%1.")
numbering.append(parse_xml('<w:num %s w:numId="83"><w:abstractNumId w:val="82"/>'
  '<w:lvlOverride w:ilvl="0"><w:startOverride w:val="2147483647"/></w:lvlOverride></w:num>' % W))
def item(text, num):
    p = d.add_paragraph(text)
    p._p.get_or_add_pPr().append(parse_xml(
        '<w:numPr %s><w:ilvl w:val="0"/><w:numId w:val="%d"/></w:numPr>' % (W, num)))
item("letters", 80)
item("low", 81)
item("low again", 81)
item("high", 83)
item("high again", 83)
)PY");
    Application word;
    Document& document = word.Documents().Open(file);
    document.Range().ListFormat().ConvertNumbersToText();
    document.Save();
    EXPECT_EQ(
        ParagraphTexts(ReadWithPythonDocx(file)),
        (std::vector<std::string>{"3276732767327673276732767327673276732767\tletters", "0.\tlow",
                                  "1.\tlow again", "32767.\thigh", "32768.\thigh again"}));
}

}  // namespace
}  // namespace zudu::word
