// What an online engine call costs the program beyond the service's own answer time: one
// translation through the engine bridge and the real plug-in, against the same request sent by a
// bare HTTP client, both to a fake service on 127.0.0.1. Built with the tests, run by hand.

#include <benchmark/benchmark.h>

#include "foundation/shared_state.h"
#include "lookup/engine_bridge.h"
#include "platform/net/http_client.h"
#include "tests/plugins/online/support/online_program_folder.h"

namespace zudu {
namespace {

struct Setup {
    testing::OnlineProgramFolder folder;
    testing::FakeService service;
    Setup() {
        testing::ServeGoogle(service, testing::kGoogleKey);
        service.Start();
        folder.SetConfig("[TransGoogle]\nUrl=" + service.BaseUrl() +
                         "/language/translate/v2\nKey=" + testing::kGoogleKey + "\n");
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void BM_BridgeAndPlugin(benchmark::State& state) {
    Shared();
    for (auto _ : state) {
        WebTranResults.clear();
        CallTranslateEngine(u"TransGoogle", u"apple", 1033, 2052);
        if (WebTranResults.size() != 1 || WebTranResults[0].Translation != u"苹果")
            state.SkipWithError("no translation");
    }
}
BENCHMARK(BM_BridgeAndPlugin)->Unit(benchmark::kMicrosecond);

void BM_BareRequest(benchmark::State& state) {
    const std::string url = Shared().service.BaseUrl() + "/language/translate/v2";
    const std::string body = "q=apple&source=en&target=zh-CN&format=text";
    for (auto _ : state) {
        net::HttpClient client;
        client.Settings().CustomHeaders = {{"X-Goog-Api-Key", testing::kGoogleKey}};
        benchmark::DoNotOptimize(client.Post(url, body, "application/x-www-form-urlencoded"));
    }
}
BENCHMARK(BM_BareRequest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zudu

BENCHMARK_MAIN();
