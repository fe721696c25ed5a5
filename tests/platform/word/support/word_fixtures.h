#pragma once

// Documents for the engine's tests: copies of the real documents in tests/data/docx, documents
// made on the spot with python-docx, and an independent reading of a saved file by python-docx.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zudu::word::testing {

// A fresh temporary folder, removed with its content at the end of the test.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path File(const std::string& name) const { return path_ / name; }
    // Copies tests/data/docx/<fixture> into the folder under the given name (or its own).
    std::filesystem::path CopyFixture(const std::string& fixture, const std::string& as = "") const;
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const;

  private:
    std::filesystem::path path_;
};

// Runs a Python 3 program (with python-docx available) and returns what it printed. The file
// paths are handed over as sys.argv[1:]. Fails the test when the program fails.
std::string RunPython(const std::string& program, const std::vector<std::string>& arguments);

// Builds a document with python-docx: the program sees `docx` imported, an empty Document `d`,
// and saves to the target itself when it ends.
std::filesystem::path MakeDocx(const std::filesystem::path& target, const std::string& body);

// python-docx's reading of a document: "paragraphs" [{text, runs: [{text, hidden, fill, shd,
// shdColor, color, ascii}]}], "tables" [[[cell text]]], "textboxes" [text of every
// w:txbxContent, its paragraphs joined by "\n"], "inlineShapes" count, "protection" {edit,
// enforcement, hashValue, ...} or null.
nlohmann::json ReadWithPythonDocx(const std::filesystem::path& docx);

// The parts of a package, name -> bytes.
std::map<std::string, std::string> PackageParts(const std::filesystem::path& docx);

std::string ReadBytes(const std::filesystem::path& file);

// The w14:paraId values of a document part, in document order.
std::vector<std::string> ParagraphIds(const std::string& documentPart);

// What each w:p of a document part (in document order) holds besides its content: its
// attributes and its w:pPr as XML, "<w:p a="1"><w:pPr>...</w:pPr>".
std::vector<std::string> ParagraphProperties(const std::string& documentPart);

}  // namespace zudu::word::testing
