#!/usr/bin/env bash
# The GUI thread's largest stall in the real main window while it plays 300
# damaged files (cut short, bytes flipped, zeros, random bytes, a picture,
# folders, missing paths) and then a good clip, while the engine waits on a
# server that accepts and never answers, and through a seek storm (50 seeks a
# second for 10 s); each with no extra load and with two `yes` processes
# keeping both cores busy. The test program tests/app/test_hostilemedia.cpp
# plays them (the last two are its bench-only cases), on a build without
# sanitizers. Targets: 50 ms without extra load, 100 ms with it. Exits 0
# whether or not they are met.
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
