#!/usr/bin/env bash
# Sets up a fresh machine, builds the program folder and starts the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-packages.sh"
bash "$root/scripts/build.sh" -DZUDU_BUILD_TESTS=OFF
exec "${ZUDU_BUILD_DIR:-$root/build}/bin/zudu" "$@"
