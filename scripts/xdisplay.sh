# Sourced: starts a private virtual X display when none is usable and exports
# DISPLAY; stop_virtual_display ends it again.
virtual_display_pid=""

start_virtual_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local number
  # Numbers from 90 keep clear of a desktop's own displays; a caller may ask
  # for others (QUORVIN_XVFB_DISPLAYS, a list).
  for number in ${QUORVIN_XVFB_DISPLAYS:-$(seq 90 140)}; do
    if [ ! -e "/tmp/.X${number}-lock" ] && [ ! -e "/tmp/.X11-unix/X${number}" ]; then
      Xvfb ":${number}" -screen 0 "${QUORVIN_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
      virtual_display_pid=$!
      export DISPLAY=":${number}"
      local tries
      for tries in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
      done
      echo "The virtual display :${number} did not start" >&2
      return 1
    fi
  done
  echo "No free display number for a virtual display" >&2
  return 1
}

stop_virtual_display() {
  if [ -n "$virtual_display_pid" ]; then
    kill "$virtual_display_pid" 2>/dev/null || true
    wait "$virtual_display_pid" 2>/dev/null || true
    virtual_display_pid=""
  fi
}
