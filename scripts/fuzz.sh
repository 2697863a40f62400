#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz (clang++, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS-EACH seconds (default
# 60) on its seed corpus in fuzz/corpus/. What a run adds to the corpus goes
# to build/fuzz/found/<target>/, crashing inputs to build/fuzz/crashes/. The
# first target that crashes ends the script with a failure.
#   scripts/fuzz.sh [SECONDS-EACH] [TARGET...]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_playlistfile fuzz_m3u fuzz_pls fuzz_inifile fuzz_tracklist fuzz_commandline)
fi

scripts/setup.sh
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUORVIN_BUILD_FUZZERS=ON >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Nothing here needs a display.
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
for target in "${targets[@]}"; do
  name="${target#fuzz_}"
  found="build/fuzz/found/$name"
  mkdir -p "$found" build/fuzz/crashes
  echo "== $target: ${seconds}s"
  # The first folder takes the new inputs; the committed seeds are only read.
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -dict="fuzz/$name.dict" -artifact_prefix="build/fuzz/crashes/$name-" \
    "$found" "fuzz/corpus/$name"
done
