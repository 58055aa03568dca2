#!/usr/bin/env bash
# Makes a cover set with a CD label (a 3:2 picture fitted to the whole label, the title
# along the top of the ring, the author along the bottom, a straight note), exports its
# label page as a PDF and renders it with pdftoppm to docs/images/disc-label.png
# (100 dpi, the whole A4 page). No display is needed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${MIVORA_EXE:-$here/build/mivora}
out=${MIVORA_SHOTS:-$here/docs/images}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/.config
MIVORA_EXE=$exe "$here/scripts/make-sample-label.sh" "$work"
"$exe" --export-pdf "$work/label.mvf" "$work/label.pdf" --covers disc
pdftoppm -r 100 -png -singlefile "$work/label.pdf" "$out/disc-label"
echo "wrote $out/disc-label.png"
