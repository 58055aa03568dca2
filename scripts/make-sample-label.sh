#!/usr/bin/env bash
# Writes the sample cover set with a CD label that the label's screenshots show (a 3:2
# picture fitted to the whole label, the title along the top of the ring, the author
# along the bottom, a straight note) into FOLDER: photo.jpg and label.mvf.
#   scripts/make-sample-label.sh FOLDER   (MIVORA_EXE: the program, default build/mivora)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${MIVORA_EXE:-$here/build/mivora}
work=$1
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
