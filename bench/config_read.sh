#!/usr/bin/env bash
# Runs bench/config_read: what reading a config.ini that is not settings (a
# folder, binary data, 1 MiB and 50 MB of text) costs the start. Exits 0
# whether or not the targets are met.
#
#   bench/config_read.sh [RUNS]      (default 7)
set -euo pipefail
source "$(dirname "$0")/benchenv.sh"

if ! build_log="$(cmake --build "$build" --target config_read 2>&1)"; then
  echo "$build_log" | tail -n 30 >&2
  exit 1
fi
echo "== Reading config.ini =="
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
"$build/bench/config_read" "$@" || echo "(the measurement could not run)"
report_load
