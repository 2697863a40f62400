#!/usr/bin/env bash
# Builds Quorvin Video Player and starts it with the given file. Without a
# display it plays the file (or a generated clip) on a virtual one for a few
# seconds, saves a picture of the window and prints its path.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quorvin

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec build/quorvin "$@"
fi

# No display: show that it plays.
file="${1:-}"
if [ -z "$file" ]; then
  file="$top/build/demo-clip.mkv"
  if [ ! -f "$file" ]; then
    ffmpeg -hide_banner -loglevel error -y \
      -f lavfi -i "testsrc2=size=640x360:rate=25:duration=30" \
      -f lavfi -i "sine=frequency=440:duration=30" \
      -c:v mpeg4 -q:v 4 -c:a mp2 -shortest "$file"
  fi
fi

source scripts/xdisplay.sh
trap stop_virtual_display EXIT
start_virtual_display
# No sound card here either: play the sound into a null device.
asound="$top/build/asound-null.conf"
echo 'pcm.!default { type null }' >"$asound"
export ALSA_CONFIG_PATH="$asound"

build/quorvin "$file" &
player=$!
window=""
for tries in $(seq 1 100); do
  window="$(xdotool search --name 'Quorvin Video Player' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
sleep 5
picture="$top/build/quorvin-playing.png"
if [ -n "$window" ]; then
  import -window "$window" "$picture"
else
  import -window root "$picture"
fi
kill "$player" 2>/dev/null || true
wait "$player" 2>/dev/null || true
echo "The player ran on a virtual display; a picture of its window: $picture"
