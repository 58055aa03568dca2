#!/usr/bin/env bash
# Installs what is missing, builds Mivora and starts it; arguments go to the program
# (a cover file to open: scripts/run.sh ~/covers/album.mvf).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${MIVORA_BUILD_DIR:-$here/build}
"$here/scripts/install-deps.sh"
mkdir -p "$build"
echo "Building Mivora in $build ..." >&2
if ! "$here/scripts/build.sh" >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log" >&2
  echo "run.sh: the build failed; the whole log is $build/build.log" >&2
  exit 1
fi
exec "$build/mivora" "$@"
