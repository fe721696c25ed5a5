/*
 * Helpers and a fixture for tests on Word documents. A python-docx body becomes a .docx in the
 * scratch folder and is opened through OpenDocument. It is then inspected either live through the
 * engine or by python-docx after Close. The fixture keeps the last file it made in file_, which
 * Reopen, CloseAndRead and DocumentPart all use. Current accepts only a Word-mode file in the
 * shared CurrentDocument.
 */
#include "tests/documents/support/word_documents.h"

#include <gtest/gtest.h>

#include "documents/open_document.h"
#include "documents/range_text.h"
#include "foundation/shared_state.h"
#include "platform/text/utf8.h"
#include "platform/word/application.h"

namespace zudu::testing {
namespace {

// A Python string literal of the text: its UTF-8 bytes, every byte outside printable ASCII (and
// every quote and backslash) as an escape, decoded back in Python.
std::string PythonLiteral(const std::u16string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string literal = "b'";
    // Every byte outside printable ASCII, and every quote or backslash, becomes a hex escape, high
    // nibble first. For example, u"é'" has the UTF-8 bytes C3 A9 27 and gives
    // "b'\xc3\xa9\x27'.decode('utf-8')".
    for (const unsigned char byte : text::ToUtf8(text)) {
        if (byte >= 0x20 && byte < 0x7f && byte != '\'' && byte != '\\') {
            literal += static_cast<char>(byte);
        } else {
            literal += "\\x";
            literal += kHex[byte >> 4];
            literal += kHex[byte & 0xf];
        }
    }
    return literal + "'.decode('utf-8')";
}

}  // namespace

// An empty list gives an empty body, so the document is saved as python-docx opened it.
std::string ParagraphsBody(const std::vector<std::u16string>& paragraphs) {
    std::string body;
    for (const std::u16string& paragraph : paragraphs)
        body += "d.add_paragraph(" + PythonLiteral(paragraph) + ")\n";
    return body;
}

TWordFile& WordDocumentTest::OpenNew(const std::string& body, const std::string& name) {
    // file_ is set before the document is opened, so a later Reopen or CloseAndRead acts on this
    // file.
    file_ = word::testing::MakeDocx(scratch_.File(name), body);
    OpenDocument(text::FromUtf8(file_.string()), 0);
    return Current();
}

TWordFile& WordDocumentTest::OpenParagraphs(const std::vector<std::u16string>& paragraphs) {
    return OpenNew(ParagraphsBody(paragraphs));
}

TWordFile& WordDocumentTest::OpenFixture(const std::string& fixture) {
    // Going through python-docx means the fixture is saved again by it. OpenFixtureAsWritten keeps
    // Word's own bytes instead.
    return OpenNew("d = docx.Document(r'" + (TestDataFolder() / "docx" / fixture).string() +
                   "')\n");
}

TWordFile& WordDocumentTest::OpenFixtureAsWritten(const std::string& fixture) {
    file_ = scratch_.CopyFixture(fixture);
    OpenDocument(text::FromUtf8(file_.string()), 0);
    return Current();
}

TWordFile& WordDocumentTest::Current() {
    if (CurrentDocument == nullptr)
        throw std::runtime_error("no current document");
    // A file of another type makes the cast give null; FKind is checked as well.
    auto* file = dynamic_cast<TWordFile*>(CurrentDocument->FFile.get());
    if (file == nullptr || file->FKind != kWordKind)
        throw std::runtime_error("the document did not open in Word mode");
    return *file;
}

TWordFile& WordDocumentTest::Reopen() {
    // The close saves the document, so the second OpenDocument reads the edits made so far.
    Current().Close();
    OpenDocument(text::FromUtf8(file_.string()), 0);
    return Current();
}

std::u16string WordDocumentTest::StoryText() {
    return TextWithHidden(Current().FWordApp->ActiveDocument().Range());
}

nlohmann::json WordDocumentTest::CloseAndRead() {
    Current().Close();
    // The document is closed first, so python-docx reads the saved file.
    return word::testing::ReadWithPythonDocx(file_);
}

std::vector<std::string> WordDocumentTest::CloseAndReadParagraphs() {
    std::vector<std::string> texts;
    const nlohmann::json read = CloseAndRead();
    for (const auto& paragraph : read["paragraphs"])
        texts.push_back(paragraph["text"].get<std::string>());
    return texts;
}

std::string WordDocumentTest::DocumentPart() const {
    // This reads the file on disk, so edits not yet saved are not in it.
    return word::testing::PackageParts(file_)["word/document.xml"];
}

std::vector<nlohmann::json> RunsOf(const nlohmann::json& document, const std::string& text) {
    // The first paragraph whose whole text matches wins. With no match, the test fails and gets an
    // empty list.
    for (const auto& paragraph : document["paragraphs"]) {
        if (paragraph["text"] == text)
            return paragraph["runs"].get<std::vector<nlohmann::json>>();
    }
    ADD_FAILURE() << "no paragraph \"" << text << "\"";
    return {};
}

}  // namespace zudu::testing
