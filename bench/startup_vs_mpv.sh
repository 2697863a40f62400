#!/usr/bin/env bash
# The program against Debian's mpv on a solid red clip, alternating, on a
# private virtual display: start to first video pixels, CPU per 10 s of
# playback, peak memory. Prints the medians, the ratios and whether each meets
# its target; exits 0 either way.
#
#   bench/startup_vs_mpv.sh [RUNS]      (default 7 runs of each)
set -euo pipefail
source "$(dirname "$0")/benchenv.sh"

runs="${1:-7}"
clip="$(make_clip red-640x360.mkv 'color=c=red:size=640x360:rate=25:duration=60')"

echo "== Start-up, CPU and memory: quorvin against mpv =="
describe_machine "$clip"
echo "Clip: $clip (640x360, 25 fps, solid red, H.264 + AAC tone, 60 s)"
python3 -B "$bench_dir/startup_vs_mpv.py" --quorvin "$build/quorvin" \
  --probe "$build/bench/screen_probe" --clip "$clip" --runs "$runs"
report_load
