#!/usr/bin/env bash
# Builds everything a second time with AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-sanitize/) and runs every test in it; the first report fails the test that caused it.
# Expects the packages of scripts/install-packages.sh to be installed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${ZUDU_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
ZUDU_BUILD_DIR="$build" bash "$root/scripts/build.sh" -DZUDU_BUILD_TESTS=ON \
  -DZUDU_SANITIZE=address,undefined
# Leaks are not what this pass looks for: Qt, fontconfig and the X libraries keep caches for the
# life of the process.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd "$build"
# The window tests share one X server. A failed test gets one more try (a test that fails twice
# fails the run); the run ends with the list of tests that needed it, each a fault to mend.
bash "$root/scripts/run-ctest.sh" --parallel "$(nproc)" --timeout 900
