// Speed and memory of the document engine on a generated 500-page document: 5,000 paragraphs,
// about 870,000 characters, the word "engine" 5,000 times. Run by hand; it is not a test.
//
//   word_engine_benchmark [--benchmark_filter=...]
//
// Besides the engine's own cases it times python-docx's open + save of the same file, and the
// headless LibreOffice conversion when soffice is installed, so the figures can be compared.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/word/application.h"
#include "platform/word/zip_package.h"

namespace {

using namespace zudu::word;

constexpr int kParagraphs = 5000;

// The generated files live in a folder of their own, removed when the program ends.
struct BenchmarkFolder {
    BenchmarkFolder()
        : path(std::filesystem::temp_directory_path() /
               ("zudu-word-benchmark-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~BenchmarkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

const BenchmarkFolder kFolder;

std::filesystem::path Folder() {
    return kFolder.path;
}

// A sentence of about 174 characters with one "engine" in it.
std::string Paragraph(int number) {
    return "Paragraph " + std::to_string(number) +
           " of the long report explains how the translation engine keeps every "
           "sentence in place. The reader checks each line twice, and the notes stay "
           "hidden until asked for.";
}

std::filesystem::path GeneratedDocument() {
    static std::filesystem::path file = [] {
        std::string body;
        for (int i = 0; i < kParagraphs; ++i) {
            body +=
                "<w:p w:rsidR=\"00A1B2C3\" w:rsidRDefault=\"00A1B2C3\"><w:pPr><w:spacing "
                "w:after=\"120\"/></w:pPr><w:r><w:t>" +
                Paragraph(i) + "</w:t></w:r></w:p>";
        }
        ZipPackage package;
        package.Put(
            "[Content_Types].xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Types "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
            "Extension=\"rels\" ContentType=\"application/"
            "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
            "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
        package.Put(
            "_rels/.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
            "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
        package.Put(
            "word/document.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document "
            "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                body + "<w:sectPr/></w:body></w:document>");
        auto path = Folder() / "report.docx";
        package.Write(path);
        return path;
    }();
    return file;
}

std::filesystem::path FreshCopy() {
    auto copy = Folder() / "copy.docx";
    std::filesystem::copy_file(GeneratedDocument(), copy,
                               std::filesystem::copy_options::overwrite_existing);
    return copy;
}

void ReportPeakMemory(benchmark::State& state) {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void OpenAndSave(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto file = FreshCopy();
        state.ResumeTiming();
        Application word;
        Document& document = word.Documents().Open(file);
        document.Range().InsertParagraph();  // a change, so the document part is written
        document.Save();
    }
    ReportPeakMemory(state);
}
BENCHMARK(OpenAndSave)->Unit(benchmark::kMillisecond);

void Open(benchmark::State& state) {
    auto file = FreshCopy();
    for (auto _ : state) {
        Application word;
        benchmark::DoNotOptimize(word.Documents().Open(file).Range().End());
    }
    ReportPeakMemory(state);
}
BENCHMARK(Open)->Unit(benchmark::kMillisecond);

// What marking a word does at every occurrence: shade it and type a hidden note behind it.
void AnnotateEveryOccurrenceAndSave(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto file = FreshCopy();
        Application word;
        Document& document = word.Documents().Open(file);
        state.ResumeTiming();
        Selection& selection = word.Selection();
        selection.HomeKey(wdStory);
        Find find = selection.Find();
        find.ClearFormatting();
        find.SetText(u"engine");
        find.SetMatchWholeWord(true);
        find.SetWrap(wdFindStop);
        int found = 0;
        while (selection.Find().Execute()) {
            ++found;
            selection.Font().Shading().SetBackgroundPatternColor(0xFF00FF);
            selection.MoveRight(wdCharacter, 1);
            selection.TypeText(u"(mt)");
            selection.MoveLeft(wdCharacter, 4, wdExtend);
            selection.Font().SetHidden(true);
            selection.Font().SetColor(255);
            selection.MoveRight(wdCharacter, 1);
        }
        document.Save();
        state.counters["occurrences"] = found;
    }
    ReportPeakMemory(state);
}
BENCHMARK(AnnotateEveryOccurrenceAndSave)->Unit(benchmark::kMillisecond)->Iterations(1);

void EnumerateEverySentence(benchmark::State& state) {
    auto file = FreshCopy();
    Application word;
    Document& document = word.Documents().Open(file);
    for (auto _ : state) {
        long count = document.Range().Sentences().Count();
        benchmark::DoNotOptimize(count);
        state.counters["sentences"] = static_cast<double>(count);
    }
}
BENCHMARK(EnumerateEverySentence)->Unit(benchmark::kMillisecond);

// The same open + save by other programs, for comparison. Their peak memory comes from
// /usr/bin/time (the largest resident size of the program and the processes it waited for).
void ExternalProgram(benchmark::State& state, const std::string& command) {
    const bool canMeasureMemory = ::access("/usr/bin/time", X_OK) == 0;
    const std::filesystem::path peakFile = Folder() / "peak.txt";
    double peakMiB = 0;
    for (auto _ : state) {
        auto file = FreshCopy();
        std::string line = command + " '" + file.string() + "'";
        if (canMeasureMemory) {
            line = "/usr/bin/time -f %M -o '" + peakFile.string() + "' " + line;
        }
        auto started = std::chrono::steady_clock::now();
        int status = std::system((line + " >/dev/null 2>&1").c_str());
        auto elapsed = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        if (status != 0) {
            state.SkipWithError("the program failed");
        }
        if (std::FILE* in = canMeasureMemory ? std::fopen(peakFile.c_str(), "r") : nullptr) {
            long kib = 0;
            if (std::fscanf(in, "%ld", &kib) == 1) {
                peakMiB = std::max(peakMiB, static_cast<double>(kib) / 1024.0);
            }
            std::fclose(in);
        }
    }
    if (peakMiB > 0) {
        state.counters["peak_MiB"] = peakMiB;
    }
}

void PythonDocxOpenAndSave(benchmark::State& state) {
    ExternalProgram(state,
                    "/usr/bin/python3 -c 'import sys, docx; d = docx.Document(sys.argv[1]); "
                    "d.save(sys.argv[1])'");
}
BENCHMARK(PythonDocxOpenAndSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void LibreOfficeConversion(benchmark::State& state) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        state.SkipWithError("soffice is not installed");
        return;
    }
    std::filesystem::create_directories(Folder() / "lo");
    ExternalProgram(state, "soffice --headless --convert-to docx --outdir '" +
                               (Folder() / "lo").string() + "'");
}
BENCHMARK(LibreOfficeConversion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
