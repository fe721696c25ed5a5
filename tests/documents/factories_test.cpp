// Which back-end a file gets, by its extension, and what OpenDocument leaves in CurrentDocument.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "documents/file_convs_factory.h"
#include "documents/open_document.h"
#include "documents/pdf/pdf_file.h"
#include "documents/word/word_file.h"
#include "foundation/shared_state.h"
#include "tests/documents/support/current_document_scope.h"

namespace zudu {
namespace {

enum class Back { None, Word, Excel, Ppt, Pdf };

struct ExtensionCase {
    const char16_t* extension;
    Back factory;
};

Back FactoryKind(const TFileConvsFactory* factory) {
    if (factory == nullptr)
        return Back::None;
    if (dynamic_cast<const TWordFactory*>(factory))
        return Back::Word;
    if (dynamic_cast<const TExcelFactory*>(factory))
        return Back::Excel;
    if (dynamic_cast<const TPptFactory*>(factory))
        return Back::Ppt;
    if (dynamic_cast<const TPdfFactory*>(factory))
        return Back::Pdf;
    ADD_FAILURE() << "a factory of an unknown class";
    return Back::None;
}

class ExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionTest, PicksTheFactoryAndItsBackEnd) {
    const ExtensionCase& c = GetParam();
    const auto factory = CreateFileFactory(c.extension);
    EXPECT_EQ(FactoryKind(factory.get()), c.factory);
    if (!factory)
        return;
    ASSERT_NE(factory->FFile, nullptr);
    if (c.factory == Back::Pdf)
        EXPECT_NE(dynamic_cast<TPdfFile*>(factory->FFile.get()), nullptr);
    else
        EXPECT_NE(dynamic_cast<TWordFile*>(factory->FFile.get()), nullptr);
    // A new document object has every field empty.
    const TFile& file = *factory->FFile;
    EXPECT_TRUE(file.FKind.empty());
    EXPECT_TRUE(file.FFileName.empty());
    EXPECT_TRUE(file.FWindowCaption.empty());
    EXPECT_EQ(file.FViewerWnd, 0u);
    EXPECT_EQ(file.FWordApp, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, ExtensionTest,
    ::testing::Values(ExtensionCase{u".doc", Back::Word}, ExtensionCase{u".Doc", Back::Word},
                      ExtensionCase{u".DOCX", Back::Word}, ExtensionCase{u".txt", Back::Word},
                      ExtensionCase{u".xml", Back::Word}, ExtensionCase{u".html", Back::Word},
                      ExtensionCase{u".htm", Back::Word}, ExtensionCase{u".xls", Back::Excel},
                      ExtensionCase{u".ppt", Back::Ppt}, ExtensionCase{u".pdf", Back::Pdf},
                      ExtensionCase{u".PdF", Back::Pdf}, ExtensionCase{u".rtf", Back::None},
                      ExtensionCase{u".xlsx", Back::None}, ExtensionCase{u"doc", Back::None},
                      ExtensionCase{u"", Back::None}, ExtensionCase{u".", Back::None},
                      // Only the letters a to z change case: full-width letters stay.
                      ExtensionCase{u".pdf ", Back::None}, ExtensionCase{u".ＰＤＦ", Back::None}));

struct PathCase {
    const char16_t* path;
    const char16_t* extension;
};

class PathExtensionTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathExtensionTest, TakesTheDotOfTheFileNameOnly) {
    EXPECT_EQ(PathExtension(GetParam().path), GetParam().extension);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathExtensionTest,
    ::testing::Values(PathCase{u"/home/u/Report.Doc", u".Doc"},
                      PathCase{u"/home/u/a.b.pdf", u".pdf"}, PathCase{u"/home/my.folder/file", u""},
                      PathCase{u"/home/u/file", u""}, PathCase{u"file.txt", u".txt"},
                      PathCase{u"/home/u/.hidden", u".hidden"}, PathCase{u"/home/u/name.", u"."}));

TEST(OpenDocumentTest, AnExtensionWithoutBackEndLeavesNoCurrentDocument) {
    testing::CurrentDocumentScope scope;
    for (const char16_t* path : {u"/tmp/notes.rtf", u"/tmp/my.folder/file", u"/tmp/x."}) {
        OpenDocument(path, 0);
        EXPECT_EQ(CurrentDocument, nullptr);
    }
}

TEST(OpenDocumentTest, AFileThatCannotOpenKeepsTheFactoryWithAnEmptyKind) {
    testing::CurrentDocumentScope scope;
    OpenDocument(u"/nonexistent-folder/Report.Doc", 0);
    ASSERT_NE(CurrentDocument, nullptr);
    EXPECT_EQ(FactoryKind(CurrentDocument), Back::Word);
    const TFile& file = *CurrentDocument->FFile;
    EXPECT_TRUE(file.FKind.empty());
    EXPECT_EQ(file.FFileName, u"Report.Doc");
    EXPECT_EQ(file.FFilePath, u"/nonexistent-folder/");
    EXPECT_EQ(file.FOpenFlag, 0);
}

}  // namespace
}  // namespace zudu
