// Speed and memory of the document engine. Run by hand; it is not a test.
//
//   word_engine_benchmark [DOCUMENT.docx | --large | --one-paragraph] [--paragraphs=N]
//                         [--word=WORD] [--few-word=WORD] [--benchmark_filter=...]
//
// The document is the one given, or a generated one: 5,000 paragraphs (about 870,000
// characters, a 1.4 MB document part, the word "engine" 5,000 times), or with --large 16,000
// paragraphs of richly formatted runs (a 21.8 MB document part); --paragraphs sets another number
// of paragraphs (--large --paragraphs=9250 gives a 12.6 MB part); --one-paragraph puts the
// sentences of that many plain paragraphs into a single one. --word names the word the
// marking cases look for ("engine" by default); --few-word one that occurs a few times only
// ("appendix", which the generated documents hold in every 700th paragraph).
//
// Besides the engine's own cases it times, each as a whole process started through the shell, the
// annotation program's open + save, its marking of every occurrence of both words, python-docx's
// open + save of the same file, and the headless LibreOffice conversion when soffice is
// installed, so the figures can be compared in one run. The size of the document part is printed
// first, so that peak memory can be read as a multiple of it.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "platform/word/memory_reuse.h"
#include "platform/word/zip_package.h"
#include "tests/platform/word/benchmark/report_document.h"

namespace {

using namespace zudu::word;
using zudu::word::benchmarking::WriteReportDocument;

// What the command line chose.
struct Subject {
    std::filesystem::path given;
    bool large = false;
    bool oneParagraph = false;
    int paragraphs = 0;  // 0: the kind's own number
    std::string word = "engine";
    std::string fewWord = "appendix";
};
Subject subject;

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

std::filesystem::path GivenCopy() {
    return Folder() / ("given" + subject.given.extension().string());
}

std::filesystem::path GeneratedPath() {
    return Folder() / "report.docx";
}

std::filesystem::path GeneratedDocument() {
    return subject.given.empty() ? GeneratedPath() : GivenCopy();
}

// Writes the document the cases work on. It runs in a child process, so that building a long
// document in memory does not count in the peak memory the engine's cases report.
void WriteDocument() {
    if (!subject.given.empty()) {
        std::filesystem::copy_file(subject.given, GivenCopy(),
                                   std::filesystem::copy_options::overwrite_existing);
        return;
    }
    const int paragraphs = subject.paragraphs > 0 ? subject.paragraphs
                           : subject.large        ? 16000
                                                  : 5000;
    WriteReportDocument(GeneratedPath(), paragraphs, subject.large, subject.oneParagraph);
}

void PrepareDocument() {
    const pid_t child = ::fork();
    if (child == 0) {
        WriteDocument();
        auto package = ZipPackage::Read(GeneratedDocument());
        if (const PackagePart* main = package.Find("word/document.xml"); main && main->record) {
            std::fprintf(stderr, "document part: %.2f MB\n",
                         static_cast<double>(main->record->size) / 1e6);
        }
        std::_Exit(0);  // the folder belongs to the parent
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the document could not be written\n");
        std::exit(1);
    }
}

std::filesystem::path FreshCopy() {
    auto copy = Folder() / ("copy" + GeneratedDocument().extension().string());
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

void OpenAndSaveUnchanged(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto file = FreshCopy();
        state.ResumeTiming();
        Application word;
        word.Documents().Open(file).Save();
    }
    ReportPeakMemory(state);
}
BENCHMARK(OpenAndSaveUnchanged)->Unit(benchmark::kMillisecond);

void Open(benchmark::State& state) {
    auto file = FreshCopy();
    for (auto _ : state) {
        Application word;
        benchmark::DoNotOptimize(word.Documents().Open(file).Range().End());
    }
    ReportPeakMemory(state);
}
BENCHMARK(Open)->Unit(benchmark::kMillisecond);

// What marking a word does at each occurrence, up to `limit` of them: shade it and type a hidden
// note behind it. Returns how many were marked.
int MarkOccurrences(Application& word, int limit) {
    Selection& selection = word.Selection();
    selection.HomeKey(wdStory);
    Find find = selection.Find();
    find.ClearFormatting();
    find.SetText(zudu::text::FromUtf8(subject.word));
    find.SetMatchWholeWord(true);
    find.SetWrap(wdFindStop);
    int found = 0;
    while (found < limit && selection.Find().Execute()) {
        ++found;
        selection.Font().Shading().SetBackgroundPatternColor(0xFF00FF);
        selection.MoveRight(wdCharacter, 1);
        selection.TypeText(u"(mt)");
        selection.MoveLeft(wdCharacter, 4, wdExtend);
        selection.Font().SetHidden(true);
        selection.Font().SetColor(255);
        selection.MoveRight(wdCharacter, 1);
    }
    return found;
}

// With timedOpen the open is part of what is timed.
void MarkAndSave(benchmark::State& state, int limit, bool timedOpen) {
    for (auto _ : state) {
        state.PauseTiming();
        auto file = FreshCopy();
        if (timedOpen) {
            state.ResumeTiming();
        }
        Application word;
        Document& document = word.Documents().Open(file);
        if (!timedOpen) {
            state.ResumeTiming();
        }
        state.counters["occurrences"] = MarkOccurrences(word, limit);
        state.counters["segments"] = document.MainStory().SegmentCount();
        state.counters["characters"] = document.MainStory().length();
        document.Save();
    }
    ReportPeakMemory(state);
}

void AnnotateEveryOccurrenceAndSave(benchmark::State& state) {
    MarkAndSave(state, std::numeric_limits<int>::max(), false);
}
BENCHMARK(AnnotateEveryOccurrenceAndSave)->Unit(benchmark::kMillisecond)->Iterations(1);

// A mark that touches few paragraphs should cost little more than an unchanged save.
void OpenMarkTwentyFourAndSave(benchmark::State& state) {
    MarkAndSave(state, 24, true);
}
BENCHMARK(OpenMarkTwentyFourAndSave)->Unit(benchmark::kMillisecond);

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
void ExternalProgram(benchmark::State& state, const std::string& command,
                     const std::string& arguments = "") {
    const bool canMeasureMemory = ::access("/usr/bin/time", X_OK) == 0;
    const std::filesystem::path peakFile = Folder() / "peak.txt";
    double peakMiB = 0;
    for (auto _ : state) {
        auto file = FreshCopy();
        std::string line = command + " '" + file.string() + "' " + arguments;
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

// The annotation program as a whole process: it opens the document, prints its text and saves it.
void AnnotationProgram(benchmark::State& state, const std::string& operations) {
    const std::string program = ZUDU_ANNOTATE_PROGRAM;
    if (::access(program.c_str(), X_OK) != 0) {
        state.SkipWithError("the annotation program is not built");
        return;
    }
    ExternalProgram(state, program, operations);
}

void AnnotationProgramOpenAndSave(benchmark::State& state) {
    AnnotationProgram(state, "");
}
BENCHMARK(AnnotationProgramOpenAndSave)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Marks every occurrence of the word the command line chose (`word` or `fewWord`).
void AnnotationProgramMark(benchmark::State& state, std::string Subject::*word) {
    AnnotationProgram(state, "--mark-word '" + subject.*word + "' 'mt'");
}
BENCHMARK_CAPTURE(AnnotationProgramMark, EveryOccurrence, &Subject::word)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(AnnotationProgramMark, FewOccurrences, &Subject::fewWord)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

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

int main(int argc, char** argv) {
    KeepFreedMemoryForTheNextDocument();  // as the program does
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--large") {
            subject.large = true;
        } else if (argument == "--one-paragraph") {
            subject.oneParagraph = true;
        } else if (argument.rfind("--paragraphs=", 0) == 0) {
            subject.paragraphs = std::atoi(argument.c_str() + 13);
        } else if (argument.rfind("--word=", 0) == 0) {
            subject.word = argument.substr(7);
        } else if (argument.rfind("--few-word=", 0) == 0) {
            subject.fewWord = argument.substr(11);
        } else if (argument.rfind("--", 0) != 0 && subject.given.empty()) {
            subject.given = std::filesystem::absolute(argument);
        } else {
            std::fprintf(stderr,
                         "usage: word_engine_benchmark [DOCUMENT.docx | --large | --one-paragraph] "
                         "[--paragraphs=N] [--word=WORD] [--few-word=WORD] [--benchmark_...]\n");
            return 2;
        }
    }
    PrepareDocument();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
