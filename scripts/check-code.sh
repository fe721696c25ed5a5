#!/usr/bin/env bash
# The house checks CI runs after the tests, on the build of scripts/test.sh:
# - every C and C++ file of the project is formatted as .clang-format says;
# - every .cpp file is listed in a CMakeLists.txt (the build lists sources, it does not search);
# - no folder holds files that include each other in a circle (scripts/include-cycles.py);
# - clang-tidy finds nothing (.clang-tidy names the checks).
# third_party/ is not the project's code and is left as it came.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${ZUDU_BUILD_DIR:-$root/build}"
cd "$root"
failed=0

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' '*.c' ':!third_party/*')

echo "Format: ${#sources[@]} files"
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "Not formatted: run clang-format -i on the files above."
  failed=1
fi

echo "Listed sources"
# A source is named by its file name (or, for the fuzz targets, its name without ".cpp") in some
# CMakeLists.txt; an engine plug-in's plugins/<name>/<name>_engine.cpp is named by its folder.
mapfile -t lists < <(git ls-files -- '*CMakeLists.txt' ':!third_party/*')
unlisted=()
for file in $(git ls-files -- '*.cpp' ':!third_party/*'); do
  name=$(basename "$file" .cpp)
  folder=$(basename "$(dirname "$file")")
  if [[ "$file" == "plugins/$folder/${folder}_engine.cpp" ]]; then
    continue
  fi
  if ! grep -qwF -e "$name.cpp" -e "$name" "${lists[@]}"; then
    unlisted+=("$file")
  fi
done
if ((${#unlisted[@]} > 0)); then
  printf 'Not in any CMakeLists.txt: %s\n' "${unlisted[@]}"
  failed=1
fi

echo "Include knots"
if ! python3 scripts/include-cycles.py "$root"; then
  failed=1
fi

echo "clang-tidy"
mapfile -t units < <(git ls-files -- '*.cpp' ':!third_party/*' ':!tests/*')
if ! run-clang-tidy -p "$build" -j "$(nproc)" -quiet "${units[@]/#/$root/}" > "$build/clang-tidy.log" 2>&1; then
  grep -E "(warning|error): " "$build/clang-tidy.log" | sort -u || true
  echo "clang-tidy reported the findings above (whole output: $build/clang-tidy.log)."
  failed=1
fi

exit "$failed"
