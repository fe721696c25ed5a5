// The cost of the full-text walk over a generated document of many sentences, with engines that
// answer at once, so what is measured is the program's own work.
//
// - BM_WalkInstantTry: the timed try is answered in process, without worker or plug-in: the walk
//   and the document engine alone.
// - BM_WalkFakePlugin: every try goes through the timed worker and the engine bridge to a fake
//   plug-in that answers at once.
//
// Counters: per_sentence (seconds per sentence), rss_growth_kb (how much the resident set grew
// over the walk) and story_chars (the main text's length after the walk).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "documents/fulltext/fulltext_walk.h"
#include "foundation/shared_state.h"
#include "lookup/post_full.h"
#include "platform/word/application.h"
#include "tests/support/temp_program_folder.h"

namespace {

using namespace zudu;

constexpr int kSentencesPerParagraph = 10;

// The current resident set, in kilobytes.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// A document of `sentences` sentences, ten to a paragraph, written by python-docx.
std::filesystem::path MakeDocument(const std::filesystem::path& folder, int sentences) {
    const std::filesystem::path target = folder / ("walk-" + std::to_string(sentences) + ".docx");
    if (std::filesystem::exists(target))
        return target;
    const std::string program =
        "import sys, docx\n"
        "d = docx.Document()\n"
        "n = int(sys.argv[2])\n"
        "for p in range(0, n, " +
        std::to_string(kSentencesPerParagraph) +
        "):\n"
        "    d.add_paragraph(' '.join('Sentence number %d is here.' % s "
        "for s in range(p, min(p + " +
        std::to_string(kSentencesPerParagraph) +
        ", n))))\n"
        "d.save(sys.argv[1])\n";
    const std::filesystem::path script = folder / "make_walk_document.py";
    std::ofstream(script) << program;
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + target.string() +
                                "' " + std::to_string(sentences);
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("python-docx could not write the document");
    return target;
}

TimedTry InstantTry() {
    return [](const std::u16string& engine, const std::u16string& text, data::TASQLite3DB*,
              data::TASQLite3Query*, std::int32_t, std::int32_t) {
        if (engine == u"企业翻译")
            return;
        // The walk reads the answers of its own result lists, not the look-up's.
        ReadSharedResults([&] {
            SharedResultLists(ResultChannel::FullText)
                .WebTran.push_back(TWebTranResultRec{text, u"TransGoogle", u"T" + text});
        });
    };
}

TimedTry PluginTry(TimedTranslator& translator) {
    return [&translator](const std::u16string& engine, const std::u16string& text,
                         data::TASQLite3DB* db, data::TASQLite3Query* query, std::int32_t src,
                         std::int32_t tar) {
        translator.TranslateWithTimeout(engine, text, db, query, src, tar);
    };
}

void RunWalk(benchmark::State& state, bool throughPlugin) {
    const int sentences = static_cast<int>(state.range(0));
    testing::TempProgramFolder folder;
    for (const char* engine : {"TransGoogle", "TransVesk"}) {
        const std::string file = std::string(engine) + ".so";
        std::filesystem::copy_file(std::filesystem::path(ZUDU_TEST_BINARY_DIR) / "plugins" / file,
                                   folder.File(file));
    }
    folder.WriteFile("fake_engines.ini", "[TransGoogle]\nanswer=T{query}\n");
    const std::filesystem::path source = MakeDocument(folder.Path(), sentences);
    TimedTranslator translator;

    long rssGrowth = 0;
    long storyChars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path copy = folder.File("walked.docx");
        std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
        word::Application application;
        application.Documents().Open(copy);
        application.ActiveDocument().Range(0, 0).Select();
        const long before = ResidentKb();
        state.ResumeTiming();

        const bool walked =
            FullTextWalk(application, throughPlugin ? PluginTry(translator) : InstantTry())
                .TranslateAll(u"谷歌翻译", 1033, 2052);

        state.PauseTiming();
        rssGrowth = ResidentKb() - before;
        storyChars = application.ActiveDocument().Range().End();
        application.Quit(false);
        if (!walked) {
            // The timer stays paused: a run that ended in an error may not resume it.
            state.SkipWithError("the walk failed");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["per_sentence"] =
        benchmark::Counter(static_cast<double>(sentences) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rss_growth_kb"] = static_cast<double>(rssGrowth);
    state.counters["story_chars"] = static_cast<double>(storyChars);
}

void BM_WalkInstantTry(benchmark::State& state) {
    RunWalk(state, false);
}
void BM_WalkFakePlugin(benchmark::State& state) {
    RunWalk(state, true);
}

BENCHMARK(BM_WalkInstantTry)->Arg(200)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkFakePlugin)
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
