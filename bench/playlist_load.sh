#!/usr/bin/env bash
# Runs bench/playlist_load (a million-entry playlist: loading it into a shown
# grid, the GUI thread's largest stall meanwhile, saving it, adding one entry
# and the next-entry lookup) on a private virtual display. Exits 0 whether or
# not the targets are met.
#
#   bench/playlist_load.sh [ENTRIES]      (default 1000000)
set -euo pipefail
source "$(dirname "$0")/benchenv.sh"

if ! build_log="$(cmake --build "$build" --target playlist_load 2>&1)"; then
  echo "$build_log" | tail -n 30 >&2
  exit 1
fi
echo "== Playlist at scale =="
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
"$build/bench/playlist_load" "$@" || echo "(the measurement could not run)"
report_load
