// Character formatting as the segment marks and annotations set it: shading texture and both
// pattern colours, borders, colours and font names, read back by the engine and by python-docx.

#include <gtest/gtest.h>

#include "platform/word/application.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::MakeDocx;
using testing::ReadWithPythonDocx;
using testing::RunPython;
using testing::ScratchFolder;

struct Shade {
    int texture;
    std::int32_t foreground;
    std::int32_t background;
    const char* val;
    const char* color;
    const char* fill;
};

TEST(Font, ShadingTexturesAndPatternColoursAreWrittenAsWordWritesThem) {
    const Shade cases[] = {
        {wdTextureSolid, kAutoColor, kAutoColor, "solid", "auto", "auto"},  // source, no key
        {wdTextureSolid, 0x00FF00, kAutoColor, "solid", "00FF00", "auto"},  // target green
        {wdTextureNone, kAutoColor, 0xFFFFFF, "clear", "auto", "FFFFFF"},   // cleared mark
        {wdTextureSolid, 0x0000FF, kAutoColor, "solid", "FF0000", "auto"},  // red is 255
        {wdTextureNone, kAutoColor, 0xFF00FF, "clear", "auto", "FF00FF"},   // word colour
        {500, 0x123456, kAutoColor, "pct50", "563412", "auto"},
    };
    ScratchFolder folder;
    std::string body;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        body += "d.add_paragraph('case " + std::to_string(i) + " 中文')\n";
    }
    std::filesystem::path file = MakeDocx(folder.File("shading.docx"), body);
    {
        Application word;
        Document& document = word.Documents().Open(file);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            Range paragraph = document.Range().Paragraphs().Item(static_cast<long>(i + 1));
            Range text(&document, &document.MainStory(),
                       static_cast<std::size_t>(paragraph.Start()),
                       static_cast<std::size_t>(paragraph.End() - 1));
            text.Select();
            Font font = word.Selection().Font();
            font.Shading().SetTexture(cases[i].texture);
            font.Shading().SetForegroundPatternColor(cases[i].foreground);
            font.Shading().SetBackgroundPatternColor(cases[i].background);
            font.Borders().Item(1).SetLineStyle(wdLineStyleNone);
            font.Borders().SetShadow(false);
            EXPECT_EQ(font.Shading().Texture(), cases[i].texture);
            EXPECT_EQ(font.Shading().ForegroundPatternColor(), cases[i].foreground);
            EXPECT_EQ(font.Shading().BackgroundPatternColor(), cases[i].background);
            EXPECT_EQ(font.Borders().Item(1).LineStyle(), wdLineStyleNone);
        }
        document.Save();
    }
    auto read = ReadWithPythonDocx(file);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& run = read["paragraphs"][i]["runs"][0];
        EXPECT_EQ(run["text"], "case " + std::to_string(i) + " 中文");
        EXPECT_EQ(run["shd"], cases[i].val) << i;
        EXPECT_EQ(run["shdColor"], cases[i].color) << i;
        EXPECT_EQ(run["fill"], cases[i].fill) << i;
    }
}

TEST(Font, BordersFollowTheApplicationsDefaultsAndComeOffAgain) {
    ScratchFolder folder;
    std::filesystem::path file =
        MakeDocx(folder.File("borders.docx"), "d.add_paragraph('boxed plain')");
    Application word;
    Document& document = word.Documents().Open(file);
    word.Options().DefaultBorderLineWidth = 12;
    word.Options().DefaultBorderColor = 0x0000FF;
    document.Range(0, 5).Font().Borders().Item(1).SetLineStyle(wdLineStyleSingle);
    document.Range(0, 5).Font().Borders().SetShadow(true);
    EXPECT_TRUE(document.Range(0, 5).Font().Borders().Shadow());
    EXPECT_EQ(document.Range(0, 11).Font().Borders().Item(1).LineStyle(), kUndefined);
    document.Save();
    std::string program = R"PY(
import sys, docx
from docx.oxml.ns import qn
for r in docx.Document(sys.argv[1]).paragraphs[0].runs:
    b = r._r.rPr.find(qn('w:bdr')) if r._r.rPr is not None else None
    print(r.text, None if b is None else (b.get(qn('w:val')), b.get(qn('w:sz')), b.get(qn('w:color')), b.get(qn('w:shadow'))))
)PY";
    EXPECT_EQ(RunPython(program, {file.string()}),
              "boxed ('single', '12', 'FF0000', '1')\n plain None\n");

    document.Range(0, 5).Font().Borders().Item(1).SetLineStyle(wdLineStyleNone);
    document.Range(0, 5).Font().Borders().SetShadow(false);
    document.Save();
    // Without its border the word looks like its neighbour again, and the runs join.
    EXPECT_EQ(RunPython(program, {file.string()}), "boxed plain None\n");
}

TEST(Font, FormattingTakenOffAgainLeavesOneRun) {
    ScratchFolder folder;
    std::filesystem::path file =
        MakeDocx(folder.File("cycle.docx"), "d.add_paragraph('one two three')");
    Application word;
    Document& document = word.Documents().Open(file);
    document.Range(4, 7).Font().SetHidden(true);
    document.Range(4, 7).Font().SetHidden(false);
    document.Range(0, 3).Font().SetColor(255);
    document.Range(0, 3).Font().SetColor(kAutoColor);  // a colour element stays: "auto"
    document.Save();
    auto runs = ReadWithPythonDocx(file)["paragraphs"][0]["runs"];
    ASSERT_EQ(runs.size(), 2u) << runs.dump();
    EXPECT_EQ(runs[0]["text"], "one");
    EXPECT_EQ(runs[1]["text"], " two three");
}

TEST(Font, NamesColoursAndHiddenReadBackFromTheFile) {
    ScratchFolder folder;
    std::filesystem::path file = MakeDocx(folder.File("fonts.docx"), R"PY(
p = d.add_paragraph()
r = p.add_run("red hidden")
r.font.color.rgb = RGBColor(0xFF, 0, 0)
r.font.hidden = True
r.font.name = "Arial"
p.add_run(" normal")
)PY");
    Application word;
    Document& document = word.Documents().Open(file);
    Font red = document.Range(0, 10).Font();
    EXPECT_EQ(red.Color(), 255);
    EXPECT_EQ(red.Hidden(), 1);
    EXPECT_EQ(red.NameAscii(), u"Arial");
    EXPECT_EQ(red.NameOther(), u"Arial");
    Font all = document.Range(0, 17).Font();
    EXPECT_EQ(all.Color(), kUndefined);
    EXPECT_EQ(all.Hidden(), kUndefined);
    EXPECT_EQ(all.NameAscii(), u"");
    Font normal = document.Range(10, 17).Font();
    EXPECT_EQ(normal.Color(), kAutoColor);
    EXPECT_EQ(normal.Hidden(), 0);
}

}  // namespace
}  // namespace zudu::word
