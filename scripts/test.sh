#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test. Tests that open windows get a
# virtual X server of their own (xvfb-run).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${ZUDU_BUILD_DIR:-$root/build}"
bash "$root/scripts/install-packages.sh"
bash "$root/scripts/build.sh" -DZUDU_BUILD_TESTS=ON
cd "$build"
# The window tests share one X server. A failed test gets one more try (a test that fails twice
# fails the run); the run ends with the list of tests that needed it, each a fault to mend.
bash "$root/scripts/run-ctest.sh" --parallel "$(nproc)" --timeout 600
