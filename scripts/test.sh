#!/usr/bin/env bash
# Builds Quorvin Video Player with its tests (under AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole suite on a virtual display.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQUORVIN_BUILD_TESTS=ON -DQUORVIN_SANITIZE=ON >/dev/null
cmake --build build/test -j "$(nproc)"

source scripts/xdisplay.sh
trap stop_virtual_display EXIT
unset DISPLAY # the tests get a display of their own, never the user's desktop
start_virtual_display
# A test program that fails is run once more: the shared virtual display has
# been seen to refuse a connection now and then under load. A real fault fails
# both times and is reported.
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@"
