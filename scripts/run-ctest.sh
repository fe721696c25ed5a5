#!/usr/bin/env bash
# Runs ctest in the current build folder with the given arguments, under a virtual X server of its
# own (xvfb-run), giving a failed test one more try. A test that needs that second try is a fault
# of its own (it waits on time, or meets another test on the shared display), so the run ends with
# the list of them; the exit status stays ctest's.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# -noreset: an X server resets when its last client leaves and refuses connections meanwhile, so
# a test that starts in the gap between two others would fail to reach it.
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -maxclients 512 -noreset" \
  ctest --output-on-failure --repeat until-pass:2 "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

# ctest reports every try in a line "[i/n] Test #k: name ..... Passed|***Failed|***Timeout|...";
# a skipped test is not retried.
# A test with a failed try and a passed one passed on its second try.
retried=$(awk '
  /Test +#[0-9]+: / {
    name = $0
    sub(/^.*Test +#[0-9]+: /, "", name)
    if (sub(/ \.+ +Passed +[0-9.]+ sec.*$/, "", name))
      passed[name] = 1
    else if ($0 !~ /\*\*\*(Skipped|Not Run)/ && sub(/ \.+ *[^.]*\*\*\*[A-Za-z].*$/, "", name))
      failed[name] = 1
  }
  END { for (name in failed) if (name in passed) print name }
' "$log" | sort)

echo
if [[ -n "$retried" ]]; then
  echo "Tests that passed only on their second try ($(wc -l <<<"$retried")):"
  sed 's/^/  /' <<<"$retried"
else
  echo "No test needed a second try."
fi
exit "$status"
