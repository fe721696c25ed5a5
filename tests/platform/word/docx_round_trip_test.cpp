// Opening real documents and saving them: what the engine reads, and that it writes back only
// what it must.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/word/application.h"
#include "platform/word/docx_file.h"
#include "platform/word/word_error.h"
#include "platform/word/zip_package.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::PackageParts;
using testing::ReadBytes;
using testing::ReadWithPythonDocx;
using testing::ScratchFolder;

const char* const kFixtures[] = {
    "mammoth-footnotes.docx",
    "mammoth-simple-list.docx",
    "mammoth-tables.docx",
    "mammoth-text-box.docx",
    "mammoth-tiny-picture.docx",
    "mammoth-strict-format.docx",
    "mammoth-utf8-bom.docx",
    "pydocx-comments-rich-para.docx",
    "pydocx-num-having-numbering-part.docx",
    "pydocx-tbl-2x2-table.docx",
    "pydocx-shp-inline-shape-access.docx",
    "pydocx-test.docx",
};

// The parts the package keeps uncompressed.
std::vector<std::string> StoredParts(const std::filesystem::path& file) {
    std::vector<std::string> stored;
    ZipPackage package = ZipPackage::Read(file);
    for (const std::string& name : package.Names()) {
        if (package.Find(name)->record->method == 0) {
            stored.push_back(name);
        }
    }
    return stored;
}

class EveryFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryFixture, SavingUnchangedKeepsEveryPartByteIdentical) {
    ScratchFolder folder;
    std::filesystem::path file = folder.CopyFixture(GetParam());
    auto before = PackageParts(file);
    auto storedBefore = StoredParts(file);
    Application word;
    Document& document = word.Documents().Open(file);
    EXPECT_TRUE(document.Saved());
    document.Save();
    EXPECT_EQ(PackageParts(file), before);
    EXPECT_EQ(StoredParts(file), storedBefore);
}

TEST_P(EveryFixture, OneTypedWordChangesOnlyItsSpotOfTheDocumentPart) {
    ScratchFolder folder;
    std::filesystem::path file = folder.CopyFixture(GetParam());
    auto before = PackageParts(file);
    Application word;
    Document& document = word.Documents().Open(file);
    std::u16string text = document.Range().Text();
    std::size_t at = text.find(u'\r');
    ASSERT_NE(at, std::u16string::npos);
    document.Range(static_cast<long>(at), static_cast<long>(at)).Select();
    word.Selection().TypeText(u"zq");
    document.Save();
    auto after = PackageParts(file);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        if (name != "word/document.xml") {
            EXPECT_EQ(after[name], bytes) << name;
        }
    }
    // Everything but a small window around the typed word is unchanged.
    const std::string& old = before["word/document.xml"];
    const std::string& now = after["word/document.xml"];
    std::size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
        ++suffix;
    }
    EXPECT_LT(now.size() - prefix - suffix, 200u) << GetParam();

    Application again;
    EXPECT_EQ(again.Documents().Open(file).Range().Text(),
              text.substr(0, at) + u"zq" + text.substr(at));

    if (std::string(GetParam()) != "mammoth-strict-format.docx") {  // python-docx reads no Strict
        auto read = ReadWithPythonDocx(file);
        std::string all = read["paragraphs"].dump() + read["tables"].dump();
        EXPECT_NE(all.find("zq"), std::string::npos) << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(RealDocuments, EveryFixture, ::testing::ValuesIn(kFixtures));

TEST(DocxReading, TablesShowCellAndRowEnds) {
    ScratchFolder folder;
    Application word;
    Document& document = word.Documents().Open(folder.CopyFixture("pydocx-tbl-2x2-table.docx"));
    std::u16string text = document.Range().Text();
    // Two rows of two cells: each cell and each row ends with CR BEL.
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\a'), 6);
    EXPECT_NE(text.find(u"\r\a\r\a"), std::u16string::npos);
}

TEST(DocxReading, InlinePicturesReadAsOneCharacter) {
    ScratchFolder folder;
    Application word;
    Document& document = word.Documents().Open(folder.CopyFixture("mammoth-tiny-picture.docx"));
    std::u16string text = document.Range().Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\x01'), 1);
    EXPECT_EQ(document.Range().InlineShapes().Count(), 1);
}

TEST(DocxReading, StrictAndByteOrderMarkedPartsAreRead) {
    ScratchFolder folder;
    for (const char* name : {"mammoth-strict-format.docx", "mammoth-utf8-bom.docx"}) {
        Application word;
        Document& document = word.Documents().Open(folder.CopyFixture(name));
        EXPECT_FALSE(document.Range().Text().empty()) << name;
        EXPECT_GT(document.Range().Text().size(), 1u) << name;
    }
}

TEST(DocxReading, TextBoxIsAShapeWithItsOwnStory) {
    ScratchFolder folder;
    Application word;
    Document& document = word.Documents().Open(folder.CopyFixture("mammoth-text-box.docx"));
    ASSERT_GE(document.Shapes().Count(), 1);
    Shape shape = document.Shapes().Item(1);
    EXPECT_EQ(shape.Type(), msoTextBox);
    std::u16string boxText = shape.TextFrame().TextRange().Text();
    EXPECT_EQ(boxText.substr(0, 11), u"Datum plane");
    // The box's text is not part of the main story.
    EXPECT_EQ(document.Range().Text().find(u"Datum plane"), std::u16string::npos);
}

TEST(DocxReading, ContentDecidesTheFormatNotTheName) {
    ScratchFolder folder;
    for (const char* name : {"disguised.doc", "disguised.xls", "disguised.ppt"}) {
        std::filesystem::path file = folder.CopyFixture("pydocx-test.docx", name);
        Application word;
        Document& document = word.Documents().Open(file);
        EXPECT_EQ(document.Format(), DocumentFormat::Docx);
        word.Selection().TypeText(u"Start ");
        document.Save();
        EXPECT_EQ(ReadBytes(file).substr(0, 2), "PK") << name;
        std::filesystem::path copy = folder.Path() / (std::string(name) + ".docx");
        std::filesystem::copy_file(file, copy);
        auto read = ReadWithPythonDocx(copy);
        EXPECT_EQ(read["paragraphs"][0]["text"].get<std::string>().substr(0, 6), "Start ");
    }
}

TEST(DocxReading, DamagedFilesFailWithAClearMessageAndStayUntouched) {
    ScratchFolder folder;
    std::string whole = ReadBytes(folder.CopyFixture("pydocx-test.docx", "whole.docx"));
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"truncated.docx", whole.substr(0, whole.size() / 2), "已损坏"},
        {"empty-zip.docx", std::string("PK\x05\x06", 4) + std::string(18, '\0'), "不是 Word 文档"},
        {"missing.docx", "", "无法打开"},
    };
    for (const Case& c : cases) {
        std::filesystem::path file = c.bytes.empty() && std::string(c.name) == "missing.docx"
                                         ? folder.File(c.name)
                                         : folder.Write(c.name, c.bytes);
        Application word;
        try {
            word.Documents().Open(file);
            ADD_FAILURE() << c.name << " opened";
        } catch (const WordError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            EXPECT_NE(message.find(c.name), std::string::npos) << message;
        }
        if (std::filesystem::exists(file)) {
            EXPECT_EQ(ReadBytes(file), c.bytes) << c.name;
        }
        EXPECT_EQ(word.Documents().Count(), 0);
    }
}

TEST(DocxSaving, SavingKeepsTheFilesPermissionsAndWritesThroughALink) {
    ScratchFolder folder;
    std::filesystem::path real = folder.CopyFixture("pydocx-test.docx", "real.docx");
    std::filesystem::permissions(real, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    std::filesystem::path link = folder.File("link.docx");
    std::filesystem::create_symlink(real, link);
    Application word;
    Document& document = word.Documents().Open(link);
    word.Selection().TypeText(u"Linked ");
    document.Save();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::status(real).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    EXPECT_EQ(ReadWithPythonDocx(real)["paragraphs"][0]["text"].get<std::string>().substr(0, 7),
              "Linked ");
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().string().find(".saving-"), std::string::npos) << entry.path();
    }
}

// After the first changed save the document part is printed from the tree at every save: a save
// without a new edit, and a copy under another name, still hold every edit made before.
TEST(DocxSaving, EveryLaterSaveKeepsTheEditsOfEarlierOnes) {
    ScratchFolder folder;
    std::filesystem::path file = folder.CopyFixture("pydocx-test.docx", "edited.docx");
    Application word;
    Document& document = word.Documents().Open(file);
    word.Selection().TypeText(u"First ");
    document.Save();
    document.Save();
    word.Selection().TypeText(u"second ");
    document.Save();
    std::filesystem::path copy = folder.File("copy.docx");
    document.SaveAs(copy);
    for (const auto& saved : {file, copy}) {
        Application again;
        std::u16string text = again.Documents().Open(saved).Range().Text();
        EXPECT_EQ(text.substr(0, 13), u"First second ") << saved;
    }
    EXPECT_EQ(ReadWithPythonDocx(copy)["paragraphs"][0]["text"].get<std::string>().substr(0, 13),
              "First second ");
}

// The printed part goes out in pieces; Word's hex spelling of line breaks and tabs in attributes
// must hold wherever a piece ends, also in the middle of a reference.
TEST(DocxSaving, LineBreaksInAttributesKeepWordsSpellingAcrossPieces) {
    pugi::xml_document xml;
    std::string value;
    for (int i = 0; i < 40000; ++i) {
        value += i % 7 == 0 ? "a\n\tb\r" : "ab\n";
    }
    xml.append_child("w:r").append_attribute("w:val").set_value(value.c_str());
    xml.first_child().append_child(pugi::node_pcdata).set_value("&#10; stays text");
    const XmlFrame frame{"<?xml?>", "\r\n"};

    std::string expected = "<w:r w:val=\"";
    for (char c : value) {
        expected += c == '\n'   ? "&#xA;"
                    : c == '\t' ? "&#x9;"
                    : c == '\r' ? "&#xD;"
                                : std::string(1, c);
    }
    expected = "<?xml?>" + expected + "\">&amp;#10; stays text</w:r>\r\n";

    std::size_t pieces = 0;
    std::string printed;
    PrintPartXml(xml.first_child(), frame, [&](std::string_view bytes) {
        printed.append(bytes);
        ++pieces;
    });
    EXPECT_GT(pieces, 4u);
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(PartXml(xml.first_child(), frame), expected);
}

TEST(DocxReading, DocumentPartThatIsNotXmlIsReportedAsDamaged) {
    ScratchFolder folder;
    std::filesystem::path file = folder.CopyFixture("pydocx-test.docx", "broken.docx");
    ZipPackage package = ZipPackage::Read(file);
    package.Put("word/document.xml", "<w:document><w:body><w:p>");
    package.Write(file);
    Application word;
    EXPECT_THROW(word.Documents().Open(file), WordError);
}

TEST(DocxReading, BinaryWordAndRtfNeedTheConverter) {
    // A PATH without the converter, whether or not this machine has one.
    ScratchFolder folder;
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", folder.Path().c_str(), 1);
    std::filesystem::path binary = folder.Write(
        "old.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    std::filesystem::path rtf = folder.Write("old.rtf", "{\\rtf1\\ansi Hello}");
    for (const auto& file : {binary, rtf}) {
        Application word;
        try {
            word.Documents().Open(file);
            ADD_FAILURE() << file << " opened";
        } catch (const WordError& error) {
            EXPECT_NE(std::string(error.what()).find("soffice"), std::string::npos) << error.what();
        }
    }
    ::setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace
}  // namespace zudu::word
