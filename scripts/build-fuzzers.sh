#!/usr/bin/env bash
# Builds the project with clang and the libFuzzer targets of tests/fuzz (in build-fuzz/), with the
# commands of the README's "Fuzzing" section: every library and test is built with the fuzzer's
# coverage, AddressSanitizer and UndefinedBehaviorSanitizer. Then each target runs once over its
# seed corpus, which shows that it links and starts. Expects the packages of
# scripts/install-packages.sh to be installed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${ZUDU_FUZZ_BUILD_DIR:-$root/build-fuzz}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZUDU_BUILD_FUZZERS=ON
cmake --build "$build" --parallel "${ZUDU_JOBS:-$(nproc)}"

export ASAN_OPTIONS="halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
for target in "$build"/fuzz/*_fuzzer; do
  corpus="$root/tests/fuzz/corpus/$(basename "$target" _fuzzer)"
  echo "$(basename "$target"): $corpus"
  "$target" -runs=0 "$corpus"
done
