// Opens a document as the program does, applies the annotation operations given on the command
// line in their order, prints the text of the main story and saves the document.
//
//   annotate-document DOCUMENT [--labtable FILE] OPERATION...
//
//   --mark-word WORD NOTE                 --unmark-word WORD NOTE
//   --mark-paragraph SOURCE TRANSLATION   --unmark-paragraph SOURCE TRANSLATION
//   --remove-paragraph-marks              with the LabTable of FILE (a copy of NewXJQ.dat), or of
//                                         the program folder's database without --labtable; the
//                                         table is changed as the removal changes it
//
// The document must be unprotected. The text is printed in UTF-8, every paragraph mark as a line
// break; hidden notes are part of it. Exit status: 0 done, 1 the document did not open, 2 a wrong
// command line, 3 an operation failed.

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "documents/file_convs_factory.h"
#include "documents/open_document.h"
#include "documents/paragraph_marks_removal.h"
#include "documents/range_text.h"
#include "foundation/data_module.h"
#include "foundation/shared_state.h"
#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "platform/word/memory_reuse.h"

namespace {

using namespace zudu;

constexpr char kUsage[] =
    "usage: annotate-document DOCUMENT [--labtable FILE] OPERATION...\n"
    "  --mark-word WORD NOTE | --unmark-word WORD NOTE\n"
    "  --mark-paragraph SOURCE TRANSLATION | --unmark-paragraph SOURCE TRANSLATION\n"
    "  --remove-paragraph-marks\n";

struct Operation {
    std::string name;
    std::u16string first;
    std::u16string second;
};

struct CommandLine {
    std::string document;
    std::string labTable;
    std::vector<Operation> operations;
};

bool TakesTwoTexts(const std::string& name) {
    return name == "--mark-word" || name == "--unmark-word" || name == "--mark-paragraph" ||
           name == "--unmark-paragraph";
}

bool Parse(int argc, char** argv, CommandLine& line) {
    if (argc < 2)
        return false;
    line.document = argv[1];
    for (int at = 2; at < argc; ++at) {
        const std::string name = argv[at];
        if (name == "--labtable" && at + 1 < argc) {
            line.labTable = argv[++at];
        } else if (name == "--remove-paragraph-marks") {
            line.operations.push_back({name, {}, {}});
        } else if (TakesTwoTexts(name) && at + 2 < argc) {
            line.operations.push_back(
                {name, text::FromUtf8(argv[at + 1]), text::FromUtf8(argv[at + 2])});
            at += 2;
        } else {
            return false;
        }
    }
    return true;
}

// The data module on the given database file instead of the program folder's.
void UseLabTable(const std::string& file) {
    const std::filesystem::path path = std::filesystem::absolute(file);
    if (!std::filesystem::exists(path))
        throw std::runtime_error("no database file " + path.string());
    data::TASQLite3DB& db = DataModule1->dbMain;
    db.SetConnected(false);
    db.SetDefaultDir(path.parent_path().string());
    db.SetDatabase(path.filename().string());
    db.SetMustExist(true);
    db.SetConnected(true);
}

void Apply(TFile& document, const Operation& operation) {
    if (operation.name == "--mark-word")
        document.MarkWord(operation.first, operation.second);
    else if (operation.name == "--unmark-word")
        document.UnmarkWord(operation.first, operation.second);
    else if (operation.name == "--mark-paragraph")
        document.MarkParagraph(operation.first, operation.second);
    else if (operation.name == "--unmark-paragraph")
        document.UnmarkParagraph(operation.first, operation.second);
    else
        RemoveParagraphMarks();
}

std::string PrintableText(const std::u16string& storyText) {
    std::string printable = text::ToUtf8(storyText);
    for (char& c : printable) {
        if (c == '\r')
            c = '\n';
    }
    return printable;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Prints the main story a piece at a time, so that a long document's text is not held twice
// more; a piece never ends between the two halves of a surrogate pair. Hidden notes are printed
// too, as the text the annotation wrote.
void PrintText(word::Document& document) {
    constexpr long kPiece = 1 << 16;
    const long end = document.Range().End();
    for (long at = 0; at < end;) {
        long to = std::min(end, at + kPiece);
        if (to < end && IsHighSurrogate(TextWithHidden(document.Range(to - 1, to)).front()))
            ++to;
        std::cout << PrintableText(TextWithHidden(document.Range(at, to)));
        at = to;
    }
}

}  // namespace

int main(int argc, char** argv) {
    zudu::word::KeepFreedMemoryForTheNextDocument();  // as the program does
    CommandLine line;
    if (!Parse(argc, argv, line)) {
        std::cerr << kUsage;
        return 2;
    }
    std::unique_ptr<TDataModule1> dataModule;
    OpenDocument(text::FromUtf8(std::filesystem::absolute(line.document).string()), 0);
    if (CurrentDocument == nullptr || CurrentDocument->FFile->FKind != kWordKind) {
        std::cerr << "annotate-document: " << line.document << " did not open as a Word document";
        if (!DiagnosticLine.empty())
            std::cerr << ": " << text::ToUtf8(DiagnosticLine);
        std::cerr << "\n";
        return 1;
    }
    TFile& document = *CurrentDocument->FFile;
    int status = 0;
    try {
        for (const Operation& operation : line.operations) {
            if (operation.name == "--remove-paragraph-marks" && !dataModule) {
                dataModule = std::make_unique<TDataModule1>();
                DataModule1 = dataModule.get();
                if (!line.labTable.empty())
                    UseLabTable(line.labTable);
            }
            Apply(document, operation);
        }
        PrintText(document.FWordApp->ActiveDocument());
        document.Save();
    } catch (const std::exception& error) {
        std::cerr << "annotate-document: " << error.what() << "\n";
        status = 3;
    }
    document.Close();
    delete CurrentDocument;
    CurrentDocument = nullptr;
    DataModule1 = nullptr;
    return status;
}
