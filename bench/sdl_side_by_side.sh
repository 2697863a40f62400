#!/usr/bin/env bash
# The SDL render mode against mpv's X11 output, both playing the same clip at
# the same time in two places of the screen and measured over the same span,
# so that what else the machine does weighs on both alike: played one after
# the other on this shared machine, single runs spread by 20 % and more, more
# than the difference looked for. Target: the SDL mode's CPU within 1.2x
# mpv's, the median of the rounds' ratios.
#
#   bench/sdl_side_by_side.sh [ROUNDS [SECONDS]]      (default 5 rounds of 20 s)
set -euo pipefail
source "$(dirname "$0")/benchenv.sh"
build_targets render_player

rounds="${1:-5}"
seconds="${2:-20}"
# A clip without sound: the sound server's null sink now and then falls into
# waking its clients many times more often, for a whole run, in either player
# (seen here: the two players' sound threads at 0.06 s per 10 s in one round
# and 0.19 and 0.55 s in the next). That is no cost of drawing, and it swung
# the ratio between 1.05x and 1.9x from round to round.
clip="$media/red-640x360-silent.mkv"
if [ ! -s "$clip" ]; then
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i 'color=c=red:size=640x360:rate=25:duration=60' \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p "$clip"
fi
# The program's own engine options where mpv has them (see startup_vs_mpv.py).
mpv_options=(--no-config --profile=libmpv --hwdec=no --keep-open=always --vd-lavc-dr=no
  --input-vo-keyboard=no --input-cursor=no --cursor-autohide=no --audio-fallback-to-null=yes)

# Clock ticks of user and system time of a process and its threads.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

echo "== SDL render mode beside mpv --vo=x11, $rounds rounds of $seconds s =="
describe_machine "$clip"
ratios=()
for round in $(seq 1 "$rounds"); do
  "$build/bench/render_player" sdl 0 0 640 360 "$clip" >/dev/null 2>&1 &
  sdl_pid=$!
  mpv "${mpv_options[@]}" --vo=x11 --geometry=640x360+640+0 "$clip" >/dev/null 2>&1 &
  mpv_pid=$!
  sleep 3 # both playing
  sdl_start=$(cpu_ticks "$sdl_pid")
  mpv_start=$(cpu_ticks "$mpv_pid")
  sleep "$seconds"
  sdl_used=$(($(cpu_ticks "$sdl_pid") - sdl_start))
  mpv_used=$(($(cpu_ticks "$mpv_pid") - mpv_start))
  kill "$sdl_pid" "$mpv_pid"
  wait "$sdl_pid" "$mpv_pid" 2>/dev/null || true
  ticks=$(getconf CLK_TCK)
  ratio=$(awk -v a="$sdl_used" -v b="$mpv_used" 'BEGIN { printf "%.2f", a / b }')
  ratios+=("$ratio")
  awk -v r="$round" -v a="$sdl_used" -v b="$mpv_used" -v t="$ticks" -v s="$seconds" -v q="$ratio" \
    'BEGIN { printf "  round %d: SDL %.3f s, mpv x11 %.3f s per 10 s: %sx\n", r, a / t * 10 / s, b / t * 10 / s, q }'
  sleep 1
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
verdict=$(awk -v m="$median" 'BEGIN { print (m <= 1.2) ? "PASS" : "FAIL" }')
echo "SDL against mpv's X11 output, median of the rounds: ${median}x (target <= 1.2x: $verdict)"
report_load
