#!/usr/bin/env bash
# Runs bench/event_latency (reply latency of asynchronous engine commands, and
# the main thread's largest stall under a burst of them) on a private virtual
# display while a clip plays. Exits 0 whether or not the target is met.
#
#   bench/event_latency.sh [COMMANDS [BURST]]      (defaults 2000 and 10000)
set -euo pipefail
source "$(dirname "$0")/benchenv.sh"

clip="$(make_clip red-640x360.mkv 'color=c=red:size=640x360:rate=25:duration=60')"

echo "== Engine reply latency =="
describe_machine "$clip"
echo "Clip: $clip (played in a 640x360 panel)"
"$build/bench/event_latency" "$clip" "$@" || echo "(the measurement could not run)"
report_load
