#!/usr/bin/env bash
# Sets up a fresh machine, builds the program folder, puts the program into the desktop's menu and
# starts it. Without arguments it logs in as the desktop user ("-tsuser -user:NAME"), so no
# platform server is needed; arguments are passed to the program as given.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "zudu: no display found (DISPLAY is not set). The program is a desktop program:" >&2
  echo "run this from a desktop session, or under a virtual X server: xvfb-run -a bash $0" >&2
  exit 1
fi
bash "$root/scripts/install-packages.sh"
bash "$root/scripts/build.sh" -DZUDU_BUILD_TESTS=OFF
program_dir="${ZUDU_BUILD_DIR:-$root/build}/bin"
data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
mkdir -p "$data_home/applications" "$data_home/icons/hicolor/256x256/apps"
cp "$program_dir/zudu.desktop" "$data_home/applications/zudu.desktop"
cp "$program_dir/zudu.png" "$data_home/icons/hicolor/256x256/apps/zudu.png"
exec "$program_dir/zudu-start" "$@"
