#pragma once

// Word documents for the back-end's tests: made with python-docx in a scratch folder, opened
// through OpenDocument as the program opens them, and read back by python-docx after the document
// was closed (which saves it).

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "documents/word/word_file.h"
#include "tests/documents/support/current_document_scope.h"
#include "tests/platform/word/support/word_fixtures.h"
#include "tests/support/temp_program_folder.h"

namespace zudu::testing {

// A python-docx body that adds one paragraph per text.
std::string ParagraphsBody(const std::vector<std::u16string>& paragraphs);

// A python-docx body as forms have it: a "Top of Form" paragraph hidden, its paragraph mark too,
// then "After".
inline const std::string kHiddenTopOfFormBody = R"PY(
from docx.oxml import OxmlElement
p = d.add_paragraph()
p.add_run("Top of Form").font.hidden = True
mark = OxmlElement('w:rPr')
mark.append(OxmlElement('w:vanish'))
p._p.get_or_add_pPr().append(mark)
d.add_paragraph("After")
)PY";

class WordDocumentTest : public ::testing::Test {
  protected:
    // Makes the document with the python-docx body and opens it as the current document.
    TWordFile& OpenNew(const std::string& body, const std::string& name = "doc.docx");
    TWordFile& OpenParagraphs(const std::vector<std::u16string>& paragraphs);
    // A copy of tests/data/docx/<fixture>, saved by python-docx, opened as the current document.
    TWordFile& OpenFixture(const std::string& fixture);
    // A copy of tests/data/docx/<fixture> byte for byte, opened as the current document.
    TWordFile& OpenFixtureAsWritten(const std::string& fixture);
    TWordFile& Current();
    // Closes the document (saving it) and opens its file again as the current document.
    TWordFile& Reopen();
    // The main story's whole text, hidden characters included.
    std::u16string StoryText();
    // Closes the document (saving it) and reads the file with python-docx.
    nlohmann::json CloseAndRead();
    // The text of every paragraph, as python-docx reads it (hidden text included).
    std::vector<std::string> CloseAndReadParagraphs();
    // The document's file as it is now: its document part.
    std::string DocumentPart() const;

    TempProgramFolder programFolder_;
    word::testing::ScratchFolder scratch_;
    CurrentDocumentScope current_;
    std::filesystem::path file_;
};

// The runs of the paragraph whose text is exactly `text`, joined into one list.
std::vector<nlohmann::json> RunsOf(const nlohmann::json& document, const std::string& text);

}  // namespace zudu::testing
