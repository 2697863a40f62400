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
clip="$(make_clip red-640x360.mkv 'color=c=red:size=640x360:rate=25:duration=60')"
# The program's own engine options where mpv has them (see startup_vs_mpv.py).
mpv_options=(--no-config --profile=libmpv --hwdec=no --keep-open=always --vd-lavc-dr=no
  --input-vo-keyboard=no --input-cursor=no --cursor-autohide=no --audio-fallback-to-null=yes)

# Clock ticks of user and system time of a process and its threads.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# The same of its sound threads alone: the engine's audio output and the sound
# server's client thread. They draw nothing, yet they cost several times more
# in one player than in the other from round to round; shown apart, the
# drawing's own share can be read.
sound_ticks() {
  local sum=0 task
  for task in /proc/"$1"/task/*; do
    case "$(cat "$task/comm" 2>/dev/null)" in
    mpv/ao | threaded-ml) sum=$((sum + $(awk '{print $14 + $15}' "$task/stat"))) ;;
    esac
  done
  echo "$sum"
}

echo "== SDL render mode beside mpv --vo=x11, $rounds rounds of $seconds s =="
describe_machine "$clip"
ratios=()
drawing_ratios=()
for round in $(seq 1 "$rounds"); do
  "$build/bench/render_player" sdl 0 0 640 360 "$clip" >/dev/null 2>&1 &
  sdl_pid=$!
  mpv "${mpv_options[@]}" --vo=x11 --geometry=640x360+640+0 "$clip" >/dev/null 2>&1 &
  mpv_pid=$!
  sleep 3 # both playing
  sdl_start=$(cpu_ticks "$sdl_pid")
  mpv_start=$(cpu_ticks "$mpv_pid")
  sdl_sound_start=$(sound_ticks "$sdl_pid")
  mpv_sound_start=$(sound_ticks "$mpv_pid")
  sleep "$seconds"
  sdl_used=$(($(cpu_ticks "$sdl_pid") - sdl_start))
  mpv_used=$(($(cpu_ticks "$mpv_pid") - mpv_start))
  sdl_sound=$(($(sound_ticks "$sdl_pid") - sdl_sound_start))
  mpv_sound=$(($(sound_ticks "$mpv_pid") - mpv_sound_start))
  kill "$sdl_pid" "$mpv_pid"
  wait "$sdl_pid" "$mpv_pid" 2>/dev/null || true
  ticks=$(getconf CLK_TCK)
  ratio=$(awk -v a="$sdl_used" -v b="$mpv_used" 'BEGIN { printf "%.2f", a / b }')
  ratios+=("$ratio")
  drawing_ratio=$(awk -v a="$((sdl_used - sdl_sound))" -v b="$((mpv_used - mpv_sound))" 'BEGIN { printf "%.2f", a / b }')
  drawing_ratios+=("$drawing_ratio")
  awk -v r="$round" -v a="$sdl_used" -v b="$mpv_used" -v t="$ticks" -v s="$seconds" -v q="$ratio" \
    -v sa="$sdl_sound" -v sb="$mpv_sound" -v d="$drawing_ratio" \
    'BEGIN { printf "  round %d: SDL %.3f s, mpv x11 %.3f s per 10 s: %sx; of which sound %.3f s and %.3f s; without sound %sx\n", r, a / t * 10 / s, b / t * 10 / s, q, sa / t * 10 / s, sb / t * 10 / s, d }'
  sleep 1
done
median_of() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
median=$(median_of "${ratios[@]}")
verdict=$(awk -v m="$median" 'BEGIN { print (m <= 1.2) ? "PASS" : "FAIL" }')
echo "SDL against mpv's X11 output, median of the rounds: ${median}x (target <= 1.2x: $verdict)"
echo "The same without the sound threads of either: $(median_of "${drawing_ratios[@]}")x"
report_load
