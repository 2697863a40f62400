#!/usr/bin/env bash
# The program against Debian's mpv on a solid red 1080p clip, the order turned
# each round, on a private virtual display: start to first video pixels (median
# and spread), CPU per 10 s of playback, peak memory, against mpv with the
# program's output list and mpv sent straight to the output the program draws
# with. Prints the medians, the ratios and whether each meets its target;
# exits 0 either way.
#
#   bench/startup_vs_mpv.sh [RUNS]      (default 10 runs of each)
#   QUORVIN_BEFORE=/path/to/older/quorvin bench/startup_vs_mpv.sh   (measured beside it)
set -euo pipefail
source "$(dirname "$0")/benchenv.sh"

runs="${1:-10}"
clip="$(make_clip red-1920x1080.mkv 'color=c=red:size=1920x1080:rate=25:duration=60')"

echo "== Start-up, CPU and memory: quorvin against mpv =="
describe_machine "$clip"
echo "Clip: $clip (1920x1080, 25 fps, solid red, H.264 + AAC tone, 60 s)"
python3 -B "$bench_dir/startup_vs_mpv.py" --quorvin "$build/quorvin" \
  ${QUORVIN_BEFORE:+--before "$QUORVIN_BEFORE"} \
  --probe "$build/bench/screen_probe" --clip "$clip" --runs "$runs"
report_load
