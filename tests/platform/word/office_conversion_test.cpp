// Binary Word and RTF files go through the converter program: its arguments, where its output
// is taken from, and that the saved file comes back from it. A small stand-in converter on the
// PATH plays LibreOffice's part: it "converts" by copying, and logs how it was called.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/word/application.h"
#include "platform/word/office_converter.h"
#include "platform/word/word_error.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;

class PathWithConverter {
  public:
    explicit PathWithConverter(const ScratchFolder& folder, const std::filesystem::path& docx) {
        std::filesystem::path bin = folder.Path() / "bin";
        std::filesystem::create_directories(bin);
        std::string script =
            "#!/bin/sh\n"
            "echo \"$@\" >> '" +
            (folder.Path() / "calls.log").string() +
            "'\n"
            "format=\"$3\"; out=\"$5\"; in=\"$6\"\n"
            "name=$(basename \"$in\"); stem=\"${name%.*}\"; ext=\"${format%%:*}\"\n"
            "if [ \"$ext\" = docx ]; then cp '" +
            docx.string() +
            "' \"$out/$stem.docx\";\n"
            "else cp \"$in\" \"$out/$stem.$ext\"; fi\n";
        std::filesystem::path converter = folder.Write("bin/soffice", script);
        ::chmod(converter.c_str(), 0755);
        const char* old = std::getenv("PATH");
        saved_ = old ? old : "";
        ::setenv("PATH", (bin.string() + ":" + saved_).c_str(), 1);
    }
    ~PathWithConverter() { ::setenv("PATH", saved_.c_str(), 1); }

  private:
    std::string saved_;
};

TEST(OfficeConversion, BinaryWordOpensThroughTheConverterAndIsWrittenBackByIt) {
    if (OfficeConverterAvailable()) {
        GTEST_SKIP() << "a real soffice is installed";
    }
    ScratchFolder folder;
    std::filesystem::path docx = folder.CopyFixture("pydocx-test.docx", "source.docx");
    std::filesystem::path file =
        folder.Write("old.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest");
    PathWithConverter path(folder, docx);
    ASSERT_TRUE(OfficeConverterAvailable());
    Application word;
    Document& document = word.Documents().Open(file);
    EXPECT_EQ(document.Format(), DocumentFormat::Converted);
    word.Selection().TypeText(u"Edited ");
    document.Save();
    std::string log = ReadBytes(folder.File("calls.log"));
    EXPECT_NE(log.find("--headless --convert-to docx --outdir"), std::string::npos) << log;
    EXPECT_NE(log.find("--convert-to doc:MS Word 97 --outdir"), std::string::npos) << log;
    // The stand-in copies the edited .docx back under the .doc name.
    auto read = testing::ReadWithPythonDocx(folder.File("old.doc"));
    EXPECT_EQ(read["paragraphs"][0]["text"].get<std::string>().substr(0, 7), "Edited ");
}

TEST(OfficeConversion, AFailedConversionLeavesTheFileAndSaysSo) {
    ScratchFolder folder;
    std::filesystem::path file = folder.Write("broken.rtf", "{\\rtf1 broken");
    std::filesystem::path bin = folder.Path() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::path converter = folder.Write("bin/soffice", "#!/bin/sh\nexit 1\n");
    ::chmod(converter.c_str(), 0755);
    std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);
    Application word;
    try {
        word.Documents().Open(file);
        ADD_FAILURE() << "opened";
    } catch (const WordError& error) {
        EXPECT_NE(std::string(error.what()).find("broken.rtf"), std::string::npos);
    }
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(ReadBytes(file), "{\\rtf1 broken");
}

}  // namespace
}  // namespace zudu::word
