// Speed of the offline engines, through the plug-in interface as the program calls them:
//   - TransHaici: loading the library and its first look-up; one look-up of a word each way
//     over the full CC-CEDICT dictionary (English words as written, inflected and British);
//   - TransVesk: indexing a memory of 200,000 units (both languages searched, so 400,000
//     segments), and one corpus search over it; a query of 5,000 characters against 300 segments
//     as long; indexing a termbase whose one language section holds 25,000 or 50,000 terms;
//     indexing the large memory again once it has changed, and a look-up meanwhile; look-ups
//     in memories of 400 and 100,000 numbered items and of 200,000 references, alike but for
//     their numbers.
// Run by hand: build/benchmarks/offline_engines_benchmark
// [--memory-units=N] (another size of the memory; the tests' smoke run takes a small one).

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "lookup/trans_base.h"
#include "platform/text/utf8.h"
#include "plugins/vesk/corpus_index.h"
#include "tests/plugins/support/plugin_program_folder.h"
#include "tests/plugins/support/tmx_writer.h"

namespace zudu {
namespace {

namespace fs = std::filesystem;
using testing::kChinese;
using testing::kEnglish;

const ZuduEngineClass* LoadClass(const fs::path& library) {
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(dlerror());
    auto transClass = reinterpret_cast<ZuduTransClassFunction>(dlsym(handle, "TransClass"));
    return transClass();
}

void LookUp(const ZuduEngineClass* engineClass, const std::u16string& word, std::int32_t src,
            std::int32_t tar) {
    auto engine = TTransBase::Create(engineClass);
    engine->FSrcLcid = src;
    engine->FTarLcid = tar;
    engine->FText = word;
    if (engine->SupportsPair(src, tar))
        engine->LookUp();
    benchmark::DoNotOptimize(engine->FMeanSecs.size());
}

// Every iteration loads a fresh copy of the library (the system shares one loaded file).
void BM_HaiciLoadAndFirstLookUp(benchmark::State& state) {
    testing::PluginProgramFolder folder;
    int copy = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto library = folder.File("TransHaici" + std::to_string(copy++) + ".so");
        fs::copy_file(folder.File("TransHaici.so"), library);
        state.ResumeTiming();
        LookUp(LoadClass(library), u"中国", kChinese, kEnglish);
    }
}
BENCHMARK(BM_HaiciLoadAndFirstLookUp)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HaiciLookUp(benchmark::State& state) {
    testing::PluginProgramFolder folder;
    const auto* engineClass = LoadClass(folder.File("TransHaici.so"));
    const bool chinese = state.range(0) == 0;
    const std::vector<std::u16string> words =
        chinese
            ? std::vector<std::u16string>{u"中国", u"说", u"翻译", u"电脑", u"学习", u"不"}
            : std::vector<std::u16string>{u"dog",   u"eat",  u"computer", u"translate", u"light",
                                          u"to be", u"took", u"children", u"banks",     u"colour"};
    std::size_t i = 0;
    for (auto _ : state)
        LookUp(engineClass, words[i++ % words.size()], chinese ? kChinese : kEnglish,
               chinese ? kEnglish : kChinese);
    state.SetLabel(chinese ? "Chinese to English" : "English to Chinese");
}
BENCHMARK(BM_HaiciLookUp)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int largeMemoryUnits = 200000;

void WriteLargeMemory(const fs::path& file) {
    std::vector<std::pair<std::string, std::string>> units;
    units.reserve(static_cast<std::size_t>(largeMemoryUnits));
    const char* const topics[] = {"pump", "valve", "filter", "motor", "sensor", "cable", "belt"};
    for (int i = 0; i < largeMemoryUnits; ++i) {
        const std::string n = std::to_string(i);
        units.emplace_back("Maintenance step " + n + " checks the " + topics[i % 7] + " of line " +
                               std::to_string(i % 113) + " before the night shift starts.",
                           "维护步骤" + n + "在夜班开始前检查第" + std::to_string(i % 113) +
                               "号生产线的设备" + std::to_string(i % 7) + "。");
    }
    testing::WriteEnglishChineseTmx(file, units);
}

// The corpus index and its journal files, so that the next look-up builds it anew.
void RemoveCorpusIndex(const testing::PluginProgramFolder& folder) {
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(folder.File(std::string("vesk-corpus.sqlite") + suffix));
}

TQiyeResultArr Translate(const ZuduEngineClass* engineClass, const std::u16string& text,
                         std::int32_t src, std::int32_t tar) {
    auto engine = TTransBase::Create(engineClass);
    engine->FSrcLcid = src;
    engine->FTarLcid = tar;
    engine->FText = text;
    std::u16string answer;
    engine->Translate(nullptr, EngineDatabase{}, answer);
    return engine->FQiyeResults;
}

void BM_VeskIndexLargeMemory(benchmark::State& state) {
    testing::PluginProgramFolder folder;
    WriteLargeMemory(folder.CorpusFolder() / "large.tmx");
    const auto* engineClass = LoadClass(folder.File("TransVesk.so"));
    for (auto _ : state) {
        state.PauseTiming();
        RemoveCorpusIndex(folder);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Translate(engineClass, u"pump", kEnglish, kChinese).size());
    }
}
BENCHMARK(BM_VeskIndexLargeMemory)->Unit(benchmark::kSecond)->Iterations(1);

void Touch(const fs::path& file) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
}

// Arg 0: the first index of the large memory; 1: the index made again after the file changed.
void BM_VeskIndexChangedLargeMemory(benchmark::State& state) {
    testing::PluginProgramFolder folder;
    const auto memory = folder.CorpusFolder() / "large.tmx";
    WriteLargeMemory(memory);
    const bool again = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        RemoveCorpusIndex(folder);
        vesk::CorpusIndex index(folder.File("vesk-corpus.sqlite"));
        if (again) {
            index.Synchronise(folder.CorpusFolder());
            Touch(memory);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(index.Synchronise(folder.CorpusFolder()));
    }
    state.SetLabel(again ? "again after a change" : "first");
}
BENCHMARK(BM_VeskIndexChangedLargeMemory)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// The look-up that finds the large memory changed: it answers from the index as it stands.
void BM_VeskLookUpWhileTheChangedMemoryIsIndexed(benchmark::State& state) {
    testing::PluginProgramFolder folder;
    const auto memory = folder.CorpusFolder() / "large.tmx";
    WriteLargeMemory(memory);
    const auto* engineClass = LoadClass(folder.File("TransVesk.so"));
    Translate(engineClass, u"pump", kEnglish, kChinese);  // the first index
    std::size_t hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Touch(memory);
        state.ResumeTiming();
        hits += Translate(engineClass,
                          u"Maintenance step 4242 checks the motor of line 9 before the night "
                          u"shift starts.",
                          kEnglish, kChinese)
                    .size();
    }
    state.counters["hits per query"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VeskLookUpWhileTheChangedMemoryIsIndexed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_VeskSearchLargeMemory(benchmark::State& state) {
    testing::PluginProgramFolder folder;
    WriteLargeMemory(folder.CorpusFolder() / "large.tmx");
    const auto* engineClass = LoadClass(folder.File("TransVesk.so"));
    Translate(engineClass, u"pump", kEnglish, kChinese);  // the index is made once
    const std::vector<std::pair<std::u16string, bool>> queries = {
        {u"Maintenance step 123456 checks the valve of line 67 before the night shift starts.",
         true},
        {u"Maintenance step 4242 checks the motor of line 9 before the day shift starts.", true},
        {u"维护步骤98765在夜班开始前检查第1号生产线的设备3。", false},
        {u"night shift", true},
        {u"生产线", false}};
    std::size_t hits = 0;
    const auto& [query, english] = queries[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        hits += Translate(engineClass, query, english ? kEnglish : kChinese,
                          english ? kChinese : kEnglish)
                    .size();
    }
    state.counters["hits per query"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VeskSearchLargeMemory)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Look-ups in a memory of alike segments, each timed: the 95th percentile of their times, and
// the rate of the best hit. A query without a hit fails the run.
void TimeAlikeQueries(benchmark::State& state, const ZuduEngineClass* engineClass,
                      const std::vector<std::u16string>& queries) {
    std::vector<double> milliseconds;
    std::size_t hits = 0;
    double bestRate = 100;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& query = queries[i++ % queries.size()];
        const auto start = std::chrono::steady_clock::now();
        const auto answer = Translate(engineClass, query, kEnglish, kChinese);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (answer.empty()) {
            state.SkipWithError(("no hit for " + text::ToUtf8(query)).c_str());
            return;
        }
        hits += answer.size();
        bestRate = std::min(bestRate, std::stod(text::ToUtf8(answer[0].MatchRate)));
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["p95 ms"] = milliseconds[milliseconds.size() * 95 / 100];
    state.counters["hits per query"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["lowest best rate"] = bestRate;
}

// Arg: the units of a memory of numbered items (at most --memory-units). The queries are one
// digit from an item, and without a number (equally close to every item).
void BM_VeskAlikeItems(benchmark::State& state) {
    testing::PluginProgramFolder folder;
    const int units = std::min(static_cast<int>(state.range(0)), largeMemoryUnits);
    const int digits = static_cast<int>(std::to_string(units - 1).size());
    const testing::NumberedMemory items{"Turn off the power before you open the cover (item #).",
                                        units, 0, 1, digits};
    items.WriteTo(folder.CorpusFolder() / "items.tmx");
    const auto* engineClass = LoadClass(folder.File("TransVesk.so"));
    Translate(engineClass, u"pump", kEnglish, kChinese);  // the index is made once
    // Numbers of one more digit, starting with 1: each is one digit from an item.
    auto oneMore = items;
    oneMore.pattern = "Turn off the power before you open the cover (item 1#).";
    std::vector<std::u16string> queries{u"Turn off the power before you open the cover."};
    for (const int item : {units - 1, units / 3, units / 7, 0})
        queries.push_back(text::FromUtf8(oneMore.Segment(item)));
    TimeAlikeQueries(state, engineClass, queries);
    state.SetLabel(std::to_string(units) + " units");
}
BENCHMARK(BM_VeskAlikeItems)->Arg(400)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(100);

// References of seven digits that end in 3 (--memory-units of them, 200,000 for a full run):
// each query is one digit from a single reference.
void BM_VeskAlikeReferences(benchmark::State& state) {
    testing::PluginProgramFolder folder;
    const testing::NumberedMemory references{
        "I received the parcel you sent this morning (ref. #).", largeMemoryUnits, 3, 10, 7};
    references.WriteTo(folder.CorpusFolder() / "references.tmx");
    const auto* engineClass = LoadClass(folder.File("TransVesk.so"));
    Translate(engineClass, u"pump", kEnglish, kChinese);  // the index is made once
    std::vector<std::u16string> queries;
    for (const int unit : {largeMemoryUnits - 1, largeMemoryUnits / 3, largeMemoryUnits / 7, 0})
        queries.push_back(text::FromUtf8(references.Segment(3 + unit * 10 + 4)));  // 7, not 3
    TimeAlikeQueries(state, engineClass, queries);
    state.SetLabel(std::to_string(largeMemoryUnits) + " units");
}
BENCHMARK(BM_VeskAlikeReferences)->Unit(benchmark::kMillisecond)->Iterations(100);

// Sentences of `words` words drawn from a small vocabulary by a fixed rule, each its own.
std::string LongSentence(int number, int words) {
    const char* const vocabulary[] = {"the",   "pump",  "valve", "of",     "line", "checks",
                                      "motor", "after", "night", "filter", "and",  "belt"};
    std::string sentence = "Report " + std::to_string(number);
    unsigned state = static_cast<unsigned>(number) * 2654435761u + 1;
    for (int i = 0; i < words; ++i) {
        state = state * 1103515245u + 12345u;
        sentence += std::string(" ") + vocabulary[(state >> 16) % 12];
    }
    return sentence + ".";
}

void BM_VeskLongQuery(benchmark::State& state) {
    testing::PluginProgramFolder folder;
    std::vector<std::pair<std::string, std::string>> units;
    for (int i = 0; i < 300; ++i)
        units.emplace_back(LongSentence(i, 900), "报告" + std::to_string(i) + "。");
    testing::WriteEnglishChineseTmx(folder.CorpusFolder() / "long.tmx", units);
    const auto* engineClass = LoadClass(folder.File("TransVesk.so"));
    const std::u16string query = text::FromUtf8(LongSentence(7, 900));
    Translate(engineClass, u"pump", kEnglish, kChinese);  // the index is made once
    std::size_t hits = 0;
    for (auto _ : state)
        hits += Translate(engineClass, query, kEnglish, kChinese).size();
    state.counters["query characters"] = static_cast<double>(query.size());
    state.counters["hits per query"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VeskLongQuery)->Unit(benchmark::kMillisecond);

void BM_VeskIndexLanguageSectionOfManyTerms(benchmark::State& state) {
    testing::PluginProgramFolder folder;
    std::string termbase =
        "<?xml version=\"1.0\"?><tbx type=\"TBX-Basic\" xml:lang=\"en\"><text><body>"
        "<conceptEntry id=\"c1\"><langSec xml:lang=\"en\">";
    for (std::int64_t i = 0; i < state.range(0); ++i)
        termbase += "<termSec><term>term " + std::to_string(i) + "</term></termSec>";
    termbase +=
        "</langSec><langSec xml:lang=\"zh-CN\"><termSec><term>术语</term></termSec>"
        "</langSec></conceptEntry></body></text></tbx>";
    folder.WriteFile("corpus/many.tbx", termbase);
    const auto* engineClass = LoadClass(folder.File("TransVesk.so"));
    for (auto _ : state) {
        state.PauseTiming();
        RemoveCorpusIndex(folder);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Translate(engineClass, u"term 7", kEnglish, kChinese).size());
    }
}
BENCHMARK(BM_VeskIndexLanguageSectionOfManyTerms)
    ->Arg(25000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace zudu

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--memory-units=", 0) == 0 && std::atoi(argv[i] + 15) > 0) {
            zudu::largeMemoryUnits = std::atoi(argv[i] + 15);
        } else {
            std::fprintf(stderr,
                         "usage: offline_engines_benchmark [--memory-units=N] "
                         "[--benchmark_...]\n");
            return 2;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
