#!/usr/bin/env bash
# Runs bench/config_read: what reading a config.ini that is not settings (a
# folder, binary data, 1 MiB and 50 MB of text) costs the start. Exits 0
# whether or not the targets are met.
#
#   bench/config_read.sh [RUNS]      (default 7)
set -euo pipefail
source "$(dirname "$0")/benchenv.sh"

build_targets config_read
echo "== Reading config.ini =="
describe_host
"$build/bench/config_read" "$@" || echo "(the measurement could not run)"
report_load
