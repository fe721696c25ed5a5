// Every seed input of the fuzz targets, run once through the target's entry function: the
// hostile inputs found so far stay harmless without a fuzzer in the build.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/support/fuzz_entries.h"

namespace zudu::fuzz {
namespace {

struct Target {
    const char* name;
    void (*entry)(const std::uint8_t*, std::size_t);
};

class SeedCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(SeedCorpus, EveryInputIsHandledWithoutAFault) {
    const Target& target = GetParam();
    std::filesystem::path folder =
        std::filesystem::path(ZUDU_SOURCE_DIR) / "tests/fuzz/corpus" / target.name;
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        inputs.push_back(entry.path());
    }
    ASSERT_FALSE(inputs.empty()) << folder;
    for (const std::filesystem::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::ifstream in(input, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NO_THROW(
            target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SeedCorpus,
    ::testing::Values(Target{"document_open", DocumentOpen}, Target{"page_text", PageText},
                      Target{"ini_readers", IniReaders}, Target{"code_pages", CodePages},
                      Target{"word_find", WordFind}, Target{"list_numbers", ListNumbers},
                      Target{"platform_replies", PlatformReplies}, Target{"tmx_reader", TmxReader},
                      Target{"tbx_reader", TbxReader}, Target{"dict_answers", DictAnswers},
                      Target{"engine_answers", EngineAnswers}),
    [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zudu::fuzz
