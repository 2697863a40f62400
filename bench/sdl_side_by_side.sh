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

# Each thread's name and the scheduler's nanosecond count of its CPU time:
# the clock ticks of /proc/PID/stat come in 10 ms steps, coarse against the
# few tenths of a second a round measures.
thread_times() {
  local task
  for task in /proc/"$1"/task/*; do
    printf '%s %s %s\n' "${task##*/}" "$(tr ' ' _ <"$task/comm")" \
      "$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null || echo 0)"
  done | sort
}
# Seconds per 10 s of each group of threads between two thread_times lists,
# as "group=seconds" words; the SDL panel's threads (its GUI thread and event
# thread, the SDL render thread, the engine's video output) apart from the
# rest, mpv's video output apart from the rest.
grouped_use() {
  join "$1" "$2" | awk -v s="$3" '
    { d = ($5 - $3) / 1e9 * 10 / s; total += d
      if ($2 == "render_player" || $2 == "EngineEventWork") panel += d
      else if ($2 == "SDL_render") render += d
      else if ($2 == "mpv/vo") vo += d
      else rest += d }
    END { printf "total=%.3f panel=%.3f render=%.3f vo=%.3f rest=%.3f\n", total, panel, render, vo, rest }'
}

echo "== SDL render mode beside mpv --vo=x11, $rounds rounds of $seconds s =="
describe_machine "$clip"
ratios=()
times="$(mktemp -d)"
for round in $(seq 1 "$rounds"); do
  "$build/bench/render_player" sdl 0 0 640 360 "$clip" >/dev/null 2>&1 &
  sdl_pid=$!
  mpv "${mpv_options[@]}" --vo=x11 --geometry=640x360+640+0 "$clip" >/dev/null 2>&1 &
  mpv_pid=$!
  sleep 3 # both playing
  thread_times "$sdl_pid" >"$times/sdl-before"
  thread_times "$mpv_pid" >"$times/mpv-before"
  sleep "$seconds"
  thread_times "$sdl_pid" >"$times/sdl-after"
  thread_times "$mpv_pid" >"$times/mpv-after"
  kill "$sdl_pid" "$mpv_pid"
  wait "$sdl_pid" "$mpv_pid" 2>/dev/null || true
  sdl_use=$(grouped_use "$times/sdl-before" "$times/sdl-after" "$seconds")
  mpv_use=$(grouped_use "$times/mpv-before" "$times/mpv-after" "$seconds")
  sdl_total=$(echo "$sdl_use" | sed 's/^total=\([^ ]*\).*/\1/')
  mpv_total=$(echo "$mpv_use" | sed 's/^total=\([^ ]*\).*/\1/')
  ratio=$(awk -v a="$sdl_total" -v b="$mpv_total" 'BEGIN { printf "%.2f", a / b }')
  ratios+=("$ratio")
  echo "  round $round: ${ratio}x, s per 10 s:"
  echo "    SDL mode  $sdl_use" | sed 's/vo=/engine vo=/; s/rest=/engine rest=/'
  echo "    mpv x11   $mpv_use" | sed 's/ panel=[^ ]* render=[^ ]*//; s/rest=/rest=/'
  sleep 1
done
rm -rf "$times"
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
verdict=$(awk -v m="$median" 'BEGIN { print (m <= 1.2) ? "PASS" : "FAIL" }')
echo "SDL against mpv's X11 output, median of the rounds: ${median}x (target <= 1.2x: $verdict)"
report_load
