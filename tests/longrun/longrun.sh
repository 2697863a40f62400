#!/usr/bin/env bash
# Runs one of the long runs (minutes each; not part of the suite) on a private
# virtual display with a null sound device, at the lowest priority:
#
#   tests/longrun/longrun.sh cycles     # 1000 play-stop-play cycles in one process
#   tests/longrun/longrun.sh opens      # 500 File › Open dialogs shown and cancelled
#   tests/longrun/longrun.sh restarts   # 100 starts of build/quorvin, each closed politely
#   tests/longrun/longrun.sh soak       # random use under a fixed seed, sanitizers on
#
# QUORVIN_CYCLES, QUORVIN_OPENS, QUORVIN_RESTARTS, QUORVIN_SOAK_ACTIONS and
# QUORVIN_SOAK_SEED change the counts and the seed. The memory runs use a
# build without sanitizers (QUORVIN_LONGRUN_BUILD, default build); the soak
# uses the sanitized build of scripts/test.sh (QUORVIN_SOAK_BUILD, default
# build/test).
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
run="${1:-}"

case "$run" in
cycles) filter='LongRunTest.PlayStopAndPlayAnother' ;;
opens) filter='LongRunTest.FileOpenDialogs' ;;
restarts) filter='ProgramRestarts.*' ;;
soak) filter='SoakTest.*' ;;
*)
  sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
  ;;
esac

if [ "$run" = soak ]; then
  build="${QUORVIN_SOAK_BUILD:-$top/build/test}"
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQUORVIN_BUILD_TESTS=ON -DQUORVIN_SANITIZE=ON >/dev/null
else
  build="${QUORVIN_LONGRUN_BUILD:-$top/build}"
  source "$top/scripts/plainbuild.sh"
  prepare_plain_build "$build" QUORVIN_BUILD_TESTS QUORVIN_LONGRUN_BUILD
fi
nice -n 19 cmake --build "$build" -j 2 --target longrun

source "$top/scripts/xdisplay.sh"
unset DISPLAY WAYLAND_DISPLAY
trap stop_virtual_display EXIT
start_virtual_display

export QT_QPA_PLATFORM=xcb
export ALSA_CONFIG_PATH="$build/tests/asound.conf"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS=detect_leaks=1:new_delete_type_mismatch=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$build/tests/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi

echo "== Long run: $run ($(date -u '+%Y-%m-%d %H:%M UTC'), load average $(cut -d' ' -f1-3 /proc/loadavg)) =="
status=0
nice -n 19 "$build/tests/longrun/longrun" --gtest_filter="$filter" || status=$?
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
