#!/usr/bin/env bash
# CPU use of the program on a private virtual display with no file open, and
# with a moving test clip open and paused (by the Space key, else the pause
# button; when neither works, the player panel alone is measured instead and
# the report says so). Target: at most 0.2 % of one core. Exits 0 either way.
#
#   bench/idle_cpu.sh [SECONDS]      (default 30 s per state)
set -euo pipefail
source "$(dirname "$0")/benchenv.sh"

seconds="${1:-30}"
# A moving picture, so that a pause can be seen on the screen.
clip="$(make_clip testsrc2-640x360.mkv 'testsrc2=size=640x360:rate=25:duration=60')"

echo "== Idle CPU =="
describe_machine "$clip"
echo "Clip: $clip (640x360, 25 fps, moving test pattern, H.264 + AAC tone, 60 s)"
python3 -B "$bench_dir/idle_cpu.py" --quorvin "$build/quorvin" \
  --paused-player "$build/bench/paused_player" --probe "$build/bench/screen_probe" \
  --clip "$clip" --seconds "$seconds"
report_load
