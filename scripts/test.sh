#!/usr/bin/env bash
# Builds Quorvin Video Player with its tests (under AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole suite on virtual displays;
# then builds the tests labelled "threads" under ThreadSanitizer and runs them,
# and last runs each fuzzer for a short while (QUORVIN_FUZZ_SECONDS each, 15 by
# default; 0 leaves them out).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQUORVIN_BUILD_TESTS=ON -DQUORVIN_SANITIZE=ON >/dev/null
cmake --build build/test -j "$(nproc)"

# Each test program starts a virtual display of its own (tests/CMakeLists.txt)
# and the display-free ones get none: the user's desktop is never touched.
unset DISPLAY WAYLAND_DISPLAY
ctest --test-dir build/test --output-on-failure -j "$(nproc)" "$@"

# The event thread and the render threads, under ThreadSanitizer: it cannot
# share a build with AddressSanitizer, so it gets a folder of its own.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQUORVIN_BUILD_TESTS=ON -DQUORVIN_THREAD_SANITIZER=ON >/dev/null
mapfile -t thread_tests < <(ctest --test-dir build/test -N -L threads |
  sed -n 's/^ *Test *#[0-9]*: //p')
cmake --build build/tsan -j "$(nproc)" --target "${thread_tests[@]}"
ctest --test-dir build/tsan --output-on-failure -j "$(nproc)" -L threads "$@"

# Each reader of outside data under its fuzzer: a crash fails the run.
fuzz_seconds="${QUORVIN_FUZZ_SECONDS:-15}"
if [ "$fuzz_seconds" -gt 0 ]; then
  scripts/fuzz.sh "$fuzz_seconds"
fi
