#!/usr/bin/env bash
# Plays 300 damaged files (cut short, bytes flipped, zeros, random bytes, a
# picture, folders, missing paths) and then a good clip through the real main
# window, and reports the GUI thread's largest stall meanwhile: the test
# program tests/app/test_hostilemedia.cpp run with a larger count, on a build
# without sanitizers. Target: 200 ms. Exits 0 whether or not it is met.
#
#   bench/hostile_media.sh [FILES]      (default 300)
set -euo pipefail
source "$(dirname "$0")/benchenv.sh"

files="${1:-300}"
# The test program lives with the tests: switch them on in this build too.
if ! grep -q '^QUORVIN_BUILD_TESTS:BOOL=ON' "$build/CMakeCache.txt"; then
  cmake -S "$top" -B "$build" -DQUORVIN_BUILD_TESTS=ON >/dev/null
fi
build_targets test_hostilemedia

echo "== Hostile media: GUI stall over $files damaged files =="
describe_host
echo "Build: $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt") in $build"
report_load
python3 -B "$bench_dir/hostile_media.py" \
  --program "$build/tests/app/windowtests/test_hostilemedia/test_hostilemedia" --files "$files"
report_load
