#!/usr/bin/env bash
# Runs bench/seek_preview (how quickly the seek-bar pictures come, and the
# frames the playing video drops meanwhile) on a private virtual display, on
# a 640x360 clip and on a 1280x720 one. Exits 0 whether or not the targets
# are met.
#
#   bench/seek_preview.sh [PICTURES]      (default 40)
set -euo pipefail
source "$(dirname "$0")/benchenv.sh"
build_targets seek_preview

echo "== Seek-bar pictures =="
for size in 640x360 1280x720; do
  clip="$(make_clip "pattern-$size.mkv" "testsrc2=size=$size:rate=25:duration=60")"
  echo
  describe_machine "$clip"
  "$build/bench/seek_preview" "$clip" "$@" || echo "(the measurement could not run)"
done
report_load
