#!/usr/bin/env bash
# Where the program's resident memory lies, beside mpv's through the output
# the program draws with, summed by mapping (library or anonymous memory).
#
#   bench/memory_breakdown.sh [SECONDS]      (default 6 s of playback each)
set -euo pipefail
source "$(dirname "$0")/benchenv.sh"

clip="$(make_clip red-1920x1080.mkv 'color=c=red:size=1920x1080:rate=25:duration=60')"

echo "== Resident memory by mapping: quorvin against mpv =="
describe_host
report_load
python3 -B "$bench_dir/memory_breakdown.py" --quorvin "$build/quorvin" --clip "$clip" \
  --seconds "${1:-6}"
