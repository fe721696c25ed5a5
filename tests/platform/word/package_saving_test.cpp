// Saving a package within the bounds an open holds it to, and without leaving temporary files
// behind: every file the engine saves it can open again.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/docx_file.h"
#include "platform/word/selection.h"
#include "platform/word/word_error.h"
#include "platform/word/zip_package.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::PackageParts;
using testing::ReadBytes;
using testing::ScratchFolder;

// Lowered bounds stand in for the real ones (512 MB, and 500 times from 16 MB on), which only
// documents of hundreds of megabytes reach.
TEST(PackageSaving, APartThatGrewPastTheBoundsIsNotSavedAndTheFileStaysAsItWas) {
    ScratchFolder folder;
    const std::filesystem::path file =
        testing::MakeDocx(folder.File("grown.docx"), "d.add_paragraph('Short.')\n");
    const std::uint64_t partSize = PackageParts(file).at("word/document.xml").size();
    std::string varied;
    for (int i = 0; varied.size() < 4000; ++i) {
        varied += std::to_string(i * 7919 % 10007) + " ";
    }
    struct Case {
        const char* name;
        PartBounds bounds;
        std::string added;
        std::string refusal;
    } cases[] = {
        {"size", PartBounds{.maxSize = partSize + 1000}, varied, "超过文档的上限"},
        {"ratio", PartBounds{.maxRatio = 20, .ratioCheckedFrom = partSize + 1000},
         std::string(200000, 'a'), "压缩比将超过 20 倍"},
    };
    const std::string before = ReadBytes(file);
    for (const Case& c : cases) {
        std::unique_ptr<DocxFile> docx = DocxFile::Load(file, c.bounds);
        docx->body().first_child().append_child("w:r").append_child("w:t").text().set(
            c.added.c_str());
        try {
            docx->Save(file, true, docx->LoadedProtection());
            ADD_FAILURE() << c.name << ": saved";
        } catch (const WordError& error) {
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos)
                << c.name << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find("“grown.docx”"), std::string::npos)
                << c.name << ": " << error.what();
        }
        EXPECT_EQ(ReadBytes(file), before) << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                std::filesystem::directory_iterator()),
                  1)
            << c.name << ": a temporary file was left";
        EXPECT_NO_THROW(DocxFile::Load(file, c.bounds)) << c.name;
    }
}

// A save that a signal ended (a file size limit, say) left its temporary file beside the
// document; the next save of that document clears it away. A save going on in a process that
// still runs, and another document's, keep theirs.
TEST(PackageSaving, TemporaryFilesOfEndedSavesAreRemovedAtTheNextSave) {
    ScratchFolder folder;
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string running = std::to_string(::getppid());
    for (const std::filesystem::path& file :
         {testing::MakeDocx(folder.File("x.docx"), "d.add_paragraph('Text.')\n"),
          folder.Write("t.txt", "Text.\n")}) {
        const std::string name = file.filename().string();
        const auto leftOver = folder.Write(name + ".saving-" + std::to_string(gone), "partial");
        const auto inProgress = folder.Write(name + ".saving-" + running, "in progress");
        const auto another = folder.Write("other" + name + ".saving-" + std::to_string(gone), "");
        {
            Application word;
            Document& document = word.Documents().Open(file);
            word.Selection().TypeText(u"New ");
            document.Save();
        }
        EXPECT_FALSE(std::filesystem::exists(leftOver)) << name;
        EXPECT_TRUE(std::filesystem::exists(inProgress)) << name;
        EXPECT_TRUE(std::filesystem::exists(another)) << name;
    }
}

}  // namespace
}  // namespace zudu::word
