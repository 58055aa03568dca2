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
convert -size 1800x1200 gradient:'#fbe3b0'-'#2f6f9f' "$work/photo.jpg"
cat > "$work/label.json" <<JSON
{"version": "0.9", "texts": [], "images": [],
 "disc": {"texts": [
   {"Text": "Summer on the Coast", "RealFontSize": 24, "FontName": "Liberation Sans", "FontStyle": 1,
    "FontColor": 6697728, "Angle": 360, "Transparent": true, "zoom": 0.75,
    "Ring": "top", "RadiusMm": 47, "Centred": true},
   {"Text": "The Harbour Lights", "RealFontSize": 16, "FontName": "Liberation Serif", "FontStyle": 2,
    "FontColor": 0, "Angle": 360, "Transparent": true, "zoom": 0.75,
    "Ring": "bottom", "RadiusMm": 54, "Centred": true},
   {"Text": "12 tracks", "RealFontSize": 11, "FontName": "Liberation Sans", "FontColor": 16777215,
    "Angle": 360, "Transparent": true, "zoom": 0.75, "XPosCm": 1.2, "XPosInches": 0.4724, "YPosCm": 6.5,
    "YPosInches": 2.559, "Ring": "straight"}],
  "pictures": [
   {"ImageFileName": "$work/photo.jpg", "ImageType": 4, "zoom": 0.75, "FitLabel": true}]}}
JSON
"$exe" --from-json "$work/label.json" "$work/label.mvf"
"$exe" --export-pdf "$work/label.mvf" "$work/label.pdf" --covers disc
pdftoppm -r 100 -png -singlefile "$work/label.pdf" "$out/disc-label"
echo "wrote $out/disc-label.png"
