#!/usr/bin/env bash
# Builds Mivora, makes its Debian package (CPack) in build/ (or $MIVORA_BUILD_DIR),
# installs the package with dpkg into a throw-away root and starts the program from
# there (its version, and a track read through the tag module). That root's package
# list is empty, so the dependencies are the machine's own.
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
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" >/dev/null
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/mivora" --version)
# The package's tag module, found by the installed program (an untagged WAV's length).
tracks=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/mivora" \
  --tracks-from "$here/tests/fixtures/wizard/tone.wav" --lengths)
[[ $tracks == "tone (0:01)" ]] || { echo "the installed package read no track: $tracks"; exit 1; }
echo "installed into a throw-away root and started: $version, read a track through its tag module"
echo "$deb"
