#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# skipping those already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  qt6-tools-dev qt6-l10n-tools # the translations: CMake's Qt6LinguistTools, lupdate and lrelease
  qt6-translations-l10n # Qt's own words in German, which the German test reads
  libmpv-dev libmpv2 libsdl2-dev
  libgtest-dev libx11-dev
  libxcb1-dev # the X server's screen saver, reset while a video plays
  dbus-daemon libxss-dev # the desktop tests: a session bus of their own, the saver's state
  ffmpeg xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core
  weston qt6-wayland # the Wayland tests: a headless compositor and Qt's plugin for it
  locales # the sources of the decimal-comma locale the tests compile
  clang libclang-rt-14-dev # the fuzzers: clang++ and its libFuzzer runtime
  desktop-file-utils appstream shared-mime-info # the package's launcher and metainfo checks
)
if [ "${QUORVIN_WITH_BENCH:-0}" = 1 ]; then
  # pulseaudio: a null sink that keeps real time (bench/benchenv.sh)
  packages+=(mpv time pulseaudio)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo)
else
  echo "These Debian packages are missing and installing them needs root rights:" >&2
  echo "  ${missing[*]}" >&2
  echo "Run this script as root, or install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
