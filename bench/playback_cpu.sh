#!/usr/bin/env bash
# CPU per 10 s of playback at 640x360: the program, mpv with the program's own
# options and output list, and mpv with the X11 output, all three playing at
# the same time, on a 60 s clip (the progress fill moves on every position
# tick) and a 45 min one (a lecture's length: the fill moves every few
# seconds). Per-thread medians, the ratios and whether the target is met;
# exits 0 either way.
#
#   bench/playback_cpu.sh [ROUNDS [SECONDS]]   (default 5 rounds of 20 s)
set -euo pipefail
# Three 640x360 areas side by side.
export QUORVIN_XVFB_SCREEN=2048x1024x24
source "$(dirname "$0")/benchenv.sh"
build_targets tick_floor

rounds="${1:-5}"
seconds="${2:-20}"
short="$(make_clip red-640x360.mkv 'color=c=red:size=640x360:rate=25:duration=60')"
long="$(make_clip red-640x360-45min.mkv 'color=c=red:size=640x360:rate=25:duration=2700' 2700)"

echo "== Playback CPU side by side: quorvin, mpv with the same output list, mpv --vo=x11 =="
describe_machine "$short"
echo "Clips: solid red 640x360, 25 fps, H.264 + AAC tone, 60 s and 45 min"
python3 -B "$bench_dir/playback_cpu.py" --quorvin "$build/quorvin" \
  --probe "$build/bench/screen_probe" --tick-floor "$build/bench/tick_floor" \
  --rounds "$rounds" --play-seconds "$seconds" --clip "60 s:60:$short" --clip "45 min:2700:$long"
report_load
