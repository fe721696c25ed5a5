// libFuzzer target: see fuzz_entries.h for what the input means.

#include "tests/fuzz/support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zudu::fuzz::EngineAnswers(data, size);
    return 0;
}
