#!/usr/bin/env bash
# CPU per 10 s of playback: the program (which lets the engine fall back from
# its GPU output to its X11 output) against Debian's mpv with the GPU output on
# a software OpenGL and with the X11 output, at 360p and 1080p, each in a video
# area of the clip's size. Prints the medians and the ratios; exits 0.
#
#   bench/video_output_cost.sh [RUNS [SECONDS [SIZES]]]
#     RUNS of each (default 3), SECONDS of playback measured per run (default
#     10), SIZES "360p", "1080p" or "360p 1080p" (the default).
set -euo pipefail
# A 1080p video area and the window around it need more than the usual screen.
export QUORVIN_XVFB_SCREEN=2048x1280x24
source "$(dirname "$0")/benchenv.sh"

runs="${1:-3}"
seconds="${2:-10}"
sizes="${3:-360p 1080p}"
clip360="$(make_clip red-640x360.mkv 'color=c=red:size=640x360:rate=25:duration=60')"
clip1080="$(make_clip red-1920x1080.mkv 'color=c=red:size=1920x1080:rate=25:duration=60')"

echo "== Video output cost: quorvin against mpv's GPU (software OpenGL) and X11 outputs =="
describe_machine "$clip360"
echo "Clips: solid red, 25 fps, H.264 + AAC tone, 60 s, at 640x360 and 1920x1080"
clips=()
for size in $sizes; do
  case "$size" in
  360p) clips+=(--clip "360p:640x360:$clip360") ;;
  1080p) clips+=(--clip "1080p:1920x1080:$clip1080") ;;
  *) echo "unknown size $size" >&2 && exit 2 ;;
  esac
done
python3 -B "$bench_dir/video_output_cost.py" --quorvin "$build/quorvin" \
  --probe "$build/bench/screen_probe" --runs "$runs" --play-seconds "$seconds" "${clips[@]}"
report_load
