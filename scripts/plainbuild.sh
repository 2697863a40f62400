# Sourced by the scripts that measure speed or memory (bench/benchenv.sh,
# tests/longrun/longrun.sh). Sanitizers run the code several times slower and
# keep freed memory in quarantine, so neither timings nor memory figures from
# such a build would mean anything: it is refused rather than reported.

# prepare_plain_build BUILD OPTION VARIABLE: ends the script when BUILD is
# built with sanitizers (VARIABLE names the setting that points elsewhere),
# and configures BUILD as RelWithDebInfo with the cache option OPTION when
# that is not on yet.
prepare_plain_build() {
  local build="$1" option="$2" variable="$3"
  local source_dir
  source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  if grep -q '^QUORVIN_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "$build is built with sanitizers; point $variable at another folder" >&2
    exit 1
  fi
  if ! grep -q "^$option:BOOL=ON" "$build/CMakeCache.txt" 2>/dev/null; then
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-D$option=ON" >/dev/null
  fi
}
