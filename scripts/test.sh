#!/usr/bin/env bash
# Builds Quorvin Video Player with its tests (under AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole suite on virtual displays.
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
