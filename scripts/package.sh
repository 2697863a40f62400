#!/usr/bin/env bash
# Builds the Debian package of Quorvin Video Player in a fresh build folder of
# its own (build/package, Release), checks the launcher and the software-centre
# entry it holds with the desktop's validators, and prints the package's path.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

scripts/setup.sh
build=build/package
# Nothing from an earlier configuration (a sanitizer, a test option) reaches
# the package.
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB)
package="$(ls "$top/$build"/quorvin_*.deb)"

# The files as the package installs them, not as the tree holds them.
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$package" "$root"
desktop-file-validate "$root"/usr/share/applications/io.github.quorvin.Player.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/io.github.quorvin.Player.metainfo.xml

dpkg-deb -f "$package" Depends Recommends
echo "$package"
echo "Install it with: sudo apt install $package"
