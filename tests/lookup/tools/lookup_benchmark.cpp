// The cost of one whole look-up with every step switched on and instant fake engines: the time
// from the start of the worker to its closing notification, and the time of one bridge call. The
// engines answer at once, so what is measured is the program's own overhead.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "foundation/shared_state.h"
#include "lookup/engine_bridge.h"
#include "lookup/post_thread.h"
#include "tests/lookup/tools/lookup_printer.h"
#include "tests/support/temp_program_folder.h"

namespace {

using namespace zudu;

class BenchmarkFolder {
  public:
    BenchmarkFolder() {
        for (const char* engine : {"TransGoogle", "TransBaidu", "TransYoudao", "TransWlzg",
                                   "TransYahoo", "TransVesk", "TransHaici", "TransWenguo"}) {
            const std::string file = std::string(engine) + ".so";
            std::filesystem::copy_file(std::filesystem::path(ZUDU_TEST_PLUGIN_DIR) / file,
                                       folder_.File(file));
        }
        std::string behaviour;
        for (const char* engine : {"TransGoogle", "TransBaidu", "TransYoudao", "TransWlzg",
                                   "TransHaici", "TransWenguo"}) {
            behaviour += std::string("[") + engine + "]\nanswer=answer of {query}\n" +
                         "sense=n.|1|meaning;sense|extra|key\n";
        }
        behaviour += "[TransVesk]\nqiye=企业语料|source|target|\nsense=n.|1|corpus sense||key\n";
        folder_.WriteFile("fake_engines.ini", behaviour);
    }

  private:
    testing::TempProgramFolder folder_;
};

// Counts notifications and wakes the benchmark at the closing one.
class EndWindow : public win::MessageWindow {
  public:
    std::intptr_t Send(const win::WindowMessage&) override {
        if (LookupResultKind == 3) {
            std::lock_guard lock(mutex_);
            ended_ = true;
            changed_.notify_all();
        }
        return 0;
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return ended_; });
        ended_ = false;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ended_ = false;
};

void WholeLookup(benchmark::State& state) {
    BenchmarkFolder folder;
    SessionId = u"session";
    EndWindow window;
    for (auto _ : state) {
        BeginResultGeneration();
        auto worker = PostThread::Create();
        worker->SetLabel(u"谷歌翻译");
        worker->SetSrcLcid(1033);
        worker->SetTarLcid(2052);
        worker->SetText(u"word");
        worker->FWindow = &window;
        worker->LoadSettings();
        worker->Resume();
        window.Wait();
        worker->WaitFor(std::chrono::seconds(60));
    }
    // Four dictionaries, the corpus and five engines.
    state.counters["bridge_calls"] = 10;
}
BENCHMARK(WholeLookup)->Unit(benchmark::kMillisecond)->UseRealTime();

void TranslateBridgeCall(benchmark::State& state) {
    BenchmarkFolder folder;
    for (auto _ : state)
        CallTranslateEngine(u"TransGoogle", u"word", 1033, 2052);
    state.SetLabel("one translation through an instant engine");
}
BENCHMARK(TranslateBridgeCall)->Unit(benchmark::kMicrosecond);

void DictionaryBridgeCall(benchmark::State& state) {
    BenchmarkFolder folder;
    for (auto _ : state)
        CallDictionaryEngine(u"TransBaidu", u"word", 1033, 2052);
    state.SetLabel("one look-up through an instant dictionary");
}
BENCHMARK(DictionaryBridgeCall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
