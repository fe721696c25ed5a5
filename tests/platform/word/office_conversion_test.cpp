// Binary Word and RTF files go through the converter program: its arguments, where its output
// is taken from, and that the saved file comes back from it. A small stand-in converter on the
// PATH plays LibreOffice's part: it "converts" by copying, and logs how it was called. Where
// LibreOffice itself is installed, real Word 97 and RTF files also make the whole trip through it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/word/application.h"
#include "platform/word/office_converter.h"
#include "platform/word/word_error.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;

// A stand-in "soffice" running the shell script, first on the PATH while the object lives.
class StandInConverter {
  public:
    StandInConverter(const ScratchFolder& folder, const std::string& script) {
        std::filesystem::create_directories(folder.Path() / "bin");
        std::filesystem::path converter = folder.Write("bin/soffice", "#!/bin/sh\n" + script);
        ::chmod(converter.c_str(), 0755);
        const char* old = std::getenv("PATH");
        saved_ = old ? old : "";
        ::setenv("PATH", (converter.parent_path().string() + ":" + saved_).c_str(), 1);
    }
    ~StandInConverter() { ::setenv("PATH", saved_.c_str(), 1); }
    StandInConverter(const StandInConverter&) = delete;
    StandInConverter& operator=(const StandInConverter&) = delete;

  private:
    std::string saved_;
};

// Logs its arguments; "converts" to .docx by copying the given document, and back by copying.
std::string CopyingConverterScript(const ScratchFolder& folder, const std::filesystem::path& docx) {
    return "echo \"$@\" >> '" + (folder.Path() / "calls.log").string() +
           "'\n"
           "while [ $# -gt 0 ]; do case \"$1\" in\n"
           "  --convert-to) format=\"$2\"; shift ;; --outdir) out=\"$2\"; shift ;;\n"
           "  --*) ;; *) in=\"$1\" ;; esac; shift; done\n"
           "name=$(basename \"$in\"); stem=\"${name%.*}\"; ext=\"${format%%:*}\"\n"
           "if [ \"$ext\" = docx ]; then cp '" +
           docx.string() +
           "' \"$out/$stem.docx\";\n"
           "else cp \"$in\" \"$out/$stem.$ext\"; fi\n";
}

TEST(OfficeConversion, BinaryWordOpensThroughTheConverterAndIsWrittenBackByIt) {
    // The stand-in comes first on the PATH, so it is the one called even beside a real soffice.
    ScratchFolder folder;
    std::filesystem::path docx = folder.CopyFixture("pydocx-test.docx", "source.docx");
    std::filesystem::path file =
        folder.Write("old.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest");
    StandInConverter converter(folder, CopyingConverterScript(folder, docx));
    ASSERT_TRUE(OfficeConverterAvailable());
    Application word;
    Document& document = word.Documents().Open(file);
    EXPECT_EQ(document.Format(), DocumentFormat::Converted);
    word.Selection().TypeText(u"Edited ");
    document.Save();
    std::string log = ReadBytes(folder.File("calls.log"));
    // Read only as Word 97: a damaged file must fail, not come in as plain text.
    EXPECT_NE(log.find("--infilter=MS Word 97 --convert-to docx --outdir"), std::string::npos)
        << log;
    // Each conversion has a settings folder of its own, so it never meets another LibreOffice.
    EXPECT_EQ(log.find("--headless -env:UserInstallation=file:///"), 0u) << log;
    const auto second = log.find("\n--headless -env:UserInstallation=file:///");
    ASSERT_NE(second, std::string::npos) << log;
    EXPECT_NE(log.substr(0, log.find(' ', 12)),
              log.substr(second + 1, log.find(' ', second + 13) - second - 1))
        << log;
    EXPECT_NE(log.find("--convert-to doc:MS Word 97 --outdir"), std::string::npos) << log;
    // The stand-in copies the edited .docx back under the .doc name.
    auto read = testing::ReadWithPythonDocx(folder.File("old.doc"));
    EXPECT_EQ(read["paragraphs"][0]["text"].get<std::string>().substr(0, 7), "Edited ");
}

TEST(OfficeConversion, TheConvertersOutputGoesToTheDiagnosticLogNotIntoOurs) {
    // The program's standard output is what it prints for its user (the annotation program's
    // text); LibreOffice's "convert ... using filter" lines belong in the log.
    ScratchFolder folder;
    std::filesystem::path docx = folder.CopyFixture("pydocx-test.docx", "source.docx");
    std::filesystem::path file =
        folder.Write("old.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest");
    StandInConverter converter(folder,
                               "echo \"convert $0 -> old.docx using filter : MS Word 2007 XML\"\n" +
                                   CopyingConverterScript(folder, docx));
    Application word;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    word.Documents().Open(file);
    std::string printed = ::testing::internal::GetCapturedStdout();
    std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
    EXPECT_NE(logged.find("using filter"), std::string::npos) << logged;
}

TEST(OfficeConversion, AFailedConversionLeavesTheFileAndSaysSo) {
    ScratchFolder folder;
    std::filesystem::path file = folder.Write("broken.rtf", "{\\rtf1 broken");
    {
        StandInConverter converter(folder, "exit 1\n");
        Application word;
        try {
            word.Documents().Open(file);
            ADD_FAILURE() << "opened";
        } catch (const WordError& error) {
            EXPECT_NE(std::string(error.what()).find("broken.rtf"), std::string::npos);
        }
    }
    EXPECT_EQ(ReadBytes(file), "{\\rtf1 broken");
}

// Converts with the real LibreOffice, as an independent reader of what the engine saved.
std::string TextByLibreOffice(const std::filesystem::path& file, const ScratchFolder& folder) {
    std::filesystem::path out = folder.Path() / "as-text";
    std::filesystem::create_directories(out);
    return ReadBytes(ConvertWithOffice(file, "txt:Text (encoded):UTF8", out));
}

class RealOfficeConversion : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (!OfficeConverterAvailable()) {
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        }
    }

    // A file in the parameter's format, made by LibreOffice from a .docx.
    std::filesystem::path MakeOldFormat(const std::filesystem::path& docx) {
        std::filesystem::path out = folder_.Path() / "made";
        std::filesystem::create_directories(out);
        std::string format = GetParam();
        std::filesystem::path converted = ConvertWithOffice(docx, format, out);
        std::filesystem::path file = folder_.File("old." + format.substr(0, format.find(':')));
        std::filesystem::rename(converted, file);
        return file;
    }

    std::filesystem::path MakeOldFormatWith(const std::string& pythonDocxBody) {
        return MakeOldFormat(testing::MakeDocx(folder_.File("made.docx"), pythonDocxBody));
    }

    bool KeepsItsFormat(const std::filesystem::path& file) {
        std::string head = ReadBytes(file).substr(0, 8);
        return std::string(GetParam()) == "rtf"
                   ? head.rfind("{\\rtf", 0) == 0
                   : head == std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    }

    ScratchFolder folder_;
};

INSTANTIATE_TEST_SUITE_P(OldFormats, RealOfficeConversion,
                         ::testing::Values("doc:MS Word 97", "rtf"));

TEST_P(RealOfficeConversion, TheTextOpensAndAnEditIsWrittenBackInTheFilesOwnFormat) {
    std::filesystem::path file = MakeOldFormatWith(
        "d.add_paragraph('First sentence. Second one.')\n"
        "d.add_paragraph(u'\u4e2d\u6587\u6bb5\u843d')");
    Application word;
    ::testing::internal::CaptureStdout();
    Document& document = word.Documents().Open(file);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(document.Format(), DocumentFormat::Converted);
    std::u16string text = document.Range().Text();
    EXPECT_EQ(text.rfind(u"First sentence. Second one.\r中文段落\r", 0), 0u);

    word.Selection().HomeKey(wdStory);
    word.Selection().TypeText(u"Edited ");
    document.Save();
    EXPECT_TRUE(KeepsItsFormat(file));
    std::string reread = TextByLibreOffice(file, folder_);
    EXPECT_NE(reread.find("Edited First sentence."), std::string::npos) << reread;
    EXPECT_NE(reread.find("\u4e2d\u6587\u6bb5\u843d"), std::string::npos) << reread;
    document.Close(false);

    Application again;
    Document& reopened = again.Documents().Open(file);
    EXPECT_EQ(reopened.Range().Text().rfind(u"Edited First sentence.", 0), 0u);
}

TEST_P(RealOfficeConversion, HiddenTextAndShadingSurviveTheTrip) {
    std::filesystem::path file = MakeOldFormatWith("d.add_paragraph('word note')");
    {
        Application word;
        Document& document = word.Documents().Open(file);
        document.Range(0, 4).Select();
        word.Selection().Font().Shading().SetBackgroundPatternColor(0x00FFFF);
        document.Range(5, 9).Select();
        word.Selection().Font().SetHidden(true);
        document.Save();
    }
    Application word;
    Document& document = word.Documents().Open(file);
    document.Range(0, 4).Select();
    EXPECT_EQ(word.Selection().Font().Shading().BackgroundPatternColor(), 0x00FFFF);
    EXPECT_EQ(word.Selection().Font().Hidden(), 0);
    document.Range(5, 9).Select();
    EXPECT_EQ(word.Selection().Font().Hidden(), 1);
    EXPECT_EQ(document.Range().Text(), u"word \r");
    Range whole = document.Range();
    whole.TextRetrievalMode().SetIncludeHiddenText(true);
    EXPECT_EQ(whole.Text(), u"word note\r");
}

TEST_P(RealOfficeConversion, TablesWrittenByWordKeepTheirCells) {
    std::filesystem::path file = MakeOldFormat(folder_.CopyFixture("mammoth-tables.docx"));
    Application word;
    Document& document = word.Documents().Open(file);
    EXPECT_NE(document.Range().Text().find(
                  u"Top left\r\aTop right\r\a\r\aBottom left\r\aBottom right\r\a\r\a"),
              std::u16string::npos);
}

TEST(RealOfficeConversionOfDamagedFiles, ADamagedWord97FileFailsWithItsNameAndIsLeftAlone) {
    if (!OfficeConverterAvailable()) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    // Read without naming its format, LibreOffice would take this for plain text, and a later
    // save would write that text over the file as a Word document.
    ScratchFolder folder;
    std::string bytes =
        std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\x7F');
    std::filesystem::path file = folder.Write("damaged.doc", bytes);
    Application word;
    try {
        word.Documents().Open(file);
        ADD_FAILURE() << "a damaged file opened";
    } catch (const WordError& error) {
        EXPECT_NE(std::string(error.what()).find("damaged.doc"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadBytes(file), bytes);
}

TEST(OfficeConversion, AConverterThatDoesNotFinishIsStoppedWithEverythingItStarted) {
    // Some damaged RTF files keep LibreOffice busy for many minutes; the converter and the office
    // process it starts must both go when the time is up.
    ScratchFolder folder;
    std::filesystem::path started = folder.File("started.pid");
    std::filesystem::path file = folder.Write("slow.rtf", "{\\rtf1 slow}");
    {
        StandInConverter converter(folder,
                                   "sleep 300 &\necho $! > '" + started.string() + "'\nwait\n");
        try {
            ConvertWithOffice(file, "docx", folder.Path(), "Rich Text Format",
                              std::chrono::milliseconds(500));
            ADD_FAILURE() << "the conversion came back";
        } catch (const WordError& error) {
            EXPECT_NE(std::string(error.what()).find("slow.rtf"), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find("没有完成"), std::string::npos)
                << error.what();
        }
    }
    const pid_t sleeper = std::stoi(ReadBytes(started));
    // Killed and reaped by init; a zombie for an instant at most, so wait for it to vanish.
    for (int attempt = 0; attempt < 500 && ::kill(sleeper, 0) == 0; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(::kill(sleeper, 0), 0) << "the converter's child still runs";
}

}  // namespace
}  // namespace zudu::word
