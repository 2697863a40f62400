# Sourced by the benchmark scripts: a build of the program and the bench tools
# without sanitizers, a private virtual display, a private sound server with a
# null sink and the test clips. Sets top, build, media and bench_dir.
#
# QUORVIN_BENCH_BUILD names the build folder (default: build, as scripts/run.sh).

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench_dir="$top/bench"
build="${QUORVIN_BENCH_BUILD:-$top/build}"
media="$build/bench-media"

QUORVIN_WITH_BENCH=1 "$top/scripts/setup.sh"

# build_targets TARGET...: builds them in the bench build, or shows the end of
# the build's output and ends the script.
build_targets() {
  local build_log
  if ! build_log="$(cmake --build "$build" --target "$@" 2>&1)"; then
    echo "$build_log" | tail -n 30 >&2
    echo "Building $* failed" >&2
    exit 1
  fi
}

source "$top/scripts/plainbuild.sh"
prepare_plain_build "$build" QUORVIN_BUILD_BENCH QUORVIN_BENCH_BUILD
build_targets quorvin screen_probe paused_player event_latency

mkdir -p "$media"

# Always a private display: a desktop's window manager would move and frame
# the windows, and other programs would share the measured cores. Numbered
# below 10 where one is free: the engine's X11 output takes a display numbered
# 10 or above for a remote one and then copies every frame through the socket
# instead of shared memory, which a desktop's display never costs it.
export QUORVIN_XVFB_DISPLAYS="${QUORVIN_XVFB_DISPLAYS:-5 6 7 8 9 $(seq 90 140)}"
source "$top/scripts/xdisplay.sh"
unset DISPLAY
trap stop_virtual_display EXIT
start_virtual_display

echo 'pcm.!default { type null }' >"$media/asound-null.conf"
export ALSA_CONFIG_PATH="$media/asound-null.conf"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$media/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi

# ALSA's null device takes samples as fast as they come: the engine's audio
# clock then runs ahead and the video plays several times too fast, dropping
# frames, so every playback figure would measure a race. A private sound
# server with a null sink takes them in real time, as a sound card does; the
# engine (and mpv) try it before ALSA. It is a process of its own, outside
# every measured process tree.
sound_dir="$(mktemp -d)"
export PULSE_RUNTIME_PATH="$sound_dir" PULSE_SERVER="unix:$sound_dir/native"
HOME="$sound_dir" pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
  --load="module-null-sink sink_name=silent" \
  --load="module-native-protocol-unix socket=$sound_dir/native auth-anonymous=1" \
  --log-target=stderr --log-level=error 2>"$sound_dir/log" &
sound_server_pid=$!
stop_bench_environment() {
  kill "$sound_server_pid" 2>/dev/null || true
  wait "$sound_server_pid" 2>/dev/null || true
  rm -rf "$sound_dir"
  stop_virtual_display
}
trap stop_bench_environment EXIT
for _ in $(seq 1 50); do
  [ -S "$sound_dir/native" ] && break
  sleep 0.1
done
if [ ! -S "$sound_dir/native" ]; then
  echo "The null sound server did not start:" >&2
  cat "$sound_dir/log" >&2
  exit 1
fi

# make_clip NAME VIDEO-SOURCE [SECONDS]: a clip with a tone (60 s unless
# said), made once and kept.
make_clip() {
  local file="$media/$1"
  if [ ! -s "$file" ]; then
    ffmpeg -hide_banner -loglevel error -y \
      -f lavfi -i "$2" -f lavfi -i "sine=frequency=440:duration=${3:-60}" \
      -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -shortest "$file"
  fi
  echo "$file"
}

# describe_host: when and on what processor the figures were taken, for the
# report's first lines.
describe_host() {
  echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
}

# describe_machine CLIP: describe_host, and the display and engine the clip
# plays on.
describe_machine() {
  describe_host
  local clip="$1" renderer
  # The engine names the OpenGL it draws with; one frame is enough to ask.
  renderer="$(timeout 30 mpv --no-config --vo=gpu --gpu-sw=yes --ao=null --frames=1 \
    --msg-level=all=no,vo/gpu=v "$clip" 2>&1 | sed -n "s/.*GL_RENDERER='\(.*\)'.*/\1/p" | head -n 1)"
  echo "Display: Xvfb $DISPLAY, OpenGL: ${renderer:-unknown}"
  echo "Engine: $(mpv --version | head -n 1)"
  report_load
}

# Other work on the two cores skews every figure: say how busy the machine was.
report_load() {
  echo "Load average (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg)"
}
