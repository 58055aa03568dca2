#!/usr/bin/env bash
# Builds Mivora, makes its Debian package (CPack) in build/ (or $MIVORA_BUILD_DIR),
# unpacks the package into a throw-away root and starts the program from there.
# Prints the package's path; install it with: sudo apt install ./build/mivora_*.deb
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${MIVORA_BUILD_DIR:-$here/build}
"$here/scripts/install-deps.sh" --dev
"$here/scripts/build.sh"
rm -f "$build"/mivora_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/mivora_*.deb)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/mivora" --version)
echo "unpacked and started: $version"
echo "$deb"
