// Documents whose XML nests without end, as a fuzzer or an attacker writes them: the engine walks
// a story along its nesting, so such a file is refused with a clear error instead of running the
// walk out of stack. Documents nested as deep as real ones still open.

#include <gtest/gtest.h>

#include <string>

#include "platform/word/application.h"
#include "platform/word/word_error.h"
#include "platform/word/xml_depth.h"
#include "platform/word/zip_package.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::ScratchFolder;

struct Nesting {
    const char* name;
    const char* open;   // one level, opened
    const char* close;  // the same level, closed
    const char* inner;  // what the innermost level holds
    bool inParagraph;   // the levels stand inside a paragraph, else in the body
};

const Nesting kNestings[] = {
    {"Hyperlinks", "<w:hyperlink>", "</w:hyperlink>", "<w:r><w:t>deep</w:t></w:r>", true},
    {"CustomXml", "<w:customXml>", "</w:customXml>", "<w:p><w:r><w:t>deep</w:t></w:r></w:p>",
     false},
    {"ContentControls", "<w:sdt><w:sdtContent>", "</w:sdtContent></w:sdt>",
     "<w:p><w:r><w:t>deep</w:t></w:r></w:p>", false},
    {"Tables", "<w:tbl><w:tr><w:tc>", "</w:tc></w:tr></w:tbl>",
     "<w:p><w:r><w:t>deep</w:t></w:r></w:p>", false},
};

std::string DocumentPart(const Nesting& nesting, int levels) {
    std::string xml =
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body>";
    if (nesting.inParagraph)
        xml += "<w:p>";
    for (int i = 0; i < levels; ++i)
        xml += nesting.open;
    xml += nesting.inner;
    for (int i = 0; i < levels; ++i)
        xml += nesting.close;
    if (nesting.inParagraph)
        xml += "</w:p>";
    return xml + "</w:body></w:document>";
}

class NestedDocument : public ::testing::TestWithParam<Nesting> {
  protected:
    std::filesystem::path Make(int levels) {
        const std::filesystem::path file = folder_.CopyFixture("pydocx-test.docx", "nested.docx");
        ZipPackage package = ZipPackage::Read(file);
        package.Put("word/document.xml", DocumentPart(GetParam(), levels));
        package.Write(file);
        return file;
    }

    ScratchFolder folder_;
};

TEST_P(NestedDocument, NestingWithoutEndIsRefusedWithAClearError) {
    const int levels = std::string(GetParam().name) == "Hyperlinks" ? 100000 : 30000;
    const std::filesystem::path file = Make(levels);
    Application word;
    try {
        word.Documents().Open(file);
        ADD_FAILURE() << "opened";
    } catch (const WordError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("nested.docx"), std::string::npos) << message;
        EXPECT_NE(message.find("嵌套超过 1000 层"), std::string::npos) << message;
    }
    EXPECT_EQ(word.Documents().Count(), 0);
}

TEST_P(NestedDocument, NestingAsDeepAsRealDocumentsOpens) {
    const std::filesystem::path file = Make(40);
    Application word;
    Document& document = word.Documents().Open(file);
    EXPECT_NE(document.Range().Text().find(u"deep"), std::u16string::npos);
}

INSTANTIATE_TEST_SUITE_P(Elements, NestedDocument, ::testing::ValuesIn(kNestings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XmlDepth, CountsLevelsBelowTheRoot) {
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string("<a><b><c/></b><d/></a>"));
    EXPECT_FALSE(NestsDeeperThan(xml, 3));
    EXPECT_TRUE(NestsDeeperThan(xml, 2));
    EXPECT_FALSE(NestsDeeperThan(xml.child("a").child("d"), 0));
}

}  // namespace
}  // namespace zudu::word
