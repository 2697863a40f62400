#!/usr/bin/env bash
# Runs one test program on a virtual X display of its own, so that test
# programs running side by side never share a server: one program's windows,
# grabs and load cannot reach another's. The server picks its own free display
# number (-displayfd), which two programs starting at once cannot both take.
set -euo pipefail

number_file="$(mktemp)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -f "$number_file"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
server_pid=$!
# The server writes its number once it accepts connections.
for _ in $(seq 1 200); do
  if [ -s "$number_file" ] && grep -q '^[0-9]\+$' "$number_file"; then
    break
  fi
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "the virtual display did not start" >&2
    exit 1
  fi
  sleep 0.05
done
if ! [ -s "$number_file" ]; then
  echo "the virtual display did not report its number" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$number_file")"
"$@" &
program_pid=$!
# Forwarded, so that CTest's timeout ends the program rather than only us.
trap 'kill -TERM "$program_pid" 2>/dev/null || true' TERM INT
status=0
wait "$program_pid" || status=$?
# A signal interrupts the first wait: wait again for the program's own end.
if kill -0 "$program_pid" 2>/dev/null; then
  wait "$program_pid" || status=$?
fi
exit "$status"
