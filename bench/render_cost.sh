#!/usr/bin/env bash
# CPU per 10 s of playback and time to the first pixels in the embedding,
# OpenGL and SDL render modes against Debian's mpv with its X11 output and with
# its GPU output on a software OpenGL, same clip, same 640x360 area; then what
# each costs while its window is unmapped (minimised) and how soon the picture
# is back when it is mapped again.
#
#   bench/render_cost.sh [RUNS]      (default 3 runs of each)
set -euo pipefail
source "$(dirname "$0")/benchenv.sh"
build_targets render_player

runs="${1:-3}"
clip="$(make_clip red-640x360.mkv 'color=c=red:size=640x360:rate=25:duration=60')"

echo "== Render modes against mpv --vo=x11 and --vo=gpu --gpu-sw=yes =="
describe_machine "$clip"
python3 -B "$bench_dir/render_cost.py" --player "$build/bench/render_player" \
  --probe "$build/bench/screen_probe" --runs "$runs" --clip "$clip"
report_load
