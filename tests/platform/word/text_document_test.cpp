// Plain text, HTML and XML files open as documents and are written back in their own encoding
// and line breaks.

#include <gtest/gtest.h>

#include "platform/text/code_page.h"
#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::ReadBytes;
using testing::ReadWithPythonDocx;
using testing::ScratchFolder;

struct TextCase {
    const char* name;
    std::string bytes;
    std::u16string storyText;
};

class TextDocuments : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextDocuments, OpenShowsParagraphsAndSavingUnchangedKeepsTheBytes) {
    ScratchFolder folder;
    std::filesystem::path file = folder.Write(GetParam().name, GetParam().bytes);
    Application word;
    Document& document = word.Documents().Open(file);
    EXPECT_EQ(document.Format(), DocumentFormat::Text);
    EXPECT_EQ(document.Range().Text(), GetParam().storyText);
    document.Save();
    EXPECT_EQ(ReadBytes(file), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, TextDocuments,
    ::testing::Values(
        TextCase{"crlf.txt", "first line\r\nsecond line\r\n", u"first line\rsecond line\r\r"},
        TextCase{"lf.txt", "one\ntwo", u"one\rtwo\r"},
        TextCase{"bom.txt", "\xEF\xBB\xBFwith mark\r\n", u"with mark\r\r"},
        TextCase{"gbk.txt", text::WideToAnsi(u"中文文本。\r\n第二行"), u"中文文本。\r第二行\r"},
        TextCase{"page.htm", "<html><body><p>Hi</p></body></html>\n",
                 u"<html><body><p>Hi</p></body></html>\r\r"},
        TextCase{"data.xml", "<?xml version=\"1.0\"?>\r\n<a>b</a>",
                 u"<?xml version=\"1.0\"?>\r<a>b</a>\r"}),
    [](const ::testing::TestParamInfo<TextCase>& info) {
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

TEST(TextDocument, TypedTextIsWrittenInTheFilesOwnEncoding) {
    ScratchFolder folder;
    std::filesystem::path file = folder.Write("notes.txt", text::WideToAnsi(u"银行在河边。\r\n"));
    Application word;
    Document& document = word.Documents().Open(file);
    word.Selection().EndKey(wdLine);
    word.Selection().TypeText(u"(bank)");
    word.Selection().TypeParagraph();
    word.Selection().TypeText(u"译文");
    document.Save();
    EXPECT_EQ(ReadBytes(file), text::WideToAnsi(u"银行在河边。(bank)\r\n译文\r\n"));
}

TEST(TextDocument, SavedAsAWordDocumentItBecomesOne) {
    ScratchFolder folder;
    std::filesystem::path file = folder.Write("plain.txt", "Alpha\nBeta\n");
    Application word;
    Document& document = word.Documents().Open(file);
    std::filesystem::path target = folder.File("plain.docx");
    document.SaveAs(target, wdFormatDocument);
    EXPECT_EQ(document.Format(), DocumentFormat::Docx);
    EXPECT_EQ(document.FullName(), target);
    auto read = ReadWithPythonDocx(target);
    ASSERT_EQ(read["paragraphs"].size(), 3u);
    EXPECT_EQ(read["paragraphs"][0]["text"], "Alpha");
    EXPECT_EQ(read["paragraphs"][1]["text"], "Beta");
    EXPECT_EQ(ReadBytes(file), "Alpha\nBeta\n");
}

}  // namespace
}  // namespace zudu::word
