#!/usr/bin/env bash
# Runs bench/playlist_load (a million-entry playlist: loading it into a shown
# grid, the GUI thread's largest stall meanwhile, saving it, adding one entry
# and the next-entry lookup) on a private virtual display. Exits 0 whether or
# not the targets are met.
#
#   bench/playlist_load.sh [ENTRIES [m3u8]]      (default 1000000, a .qpl)
set -euo pipefail
source "$(dirname "$0")/benchenv.sh"

build_targets playlist_load
echo "== Playlist at scale =="
describe_host
"$build/bench/playlist_load" "$@" || echo "(the measurement could not run)"
report_load
