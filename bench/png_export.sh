#!/usr/bin/env bash
# PNG export at 600 dpi against poppler: the front cover with the 6000 x 4000 photo of the
# print job benchmark fitted to it and two texts, exported by `mivora --export-png`, and
# the same cover exported to PDF by us and rendered by `pdftoppm -r 600 -png`, cut to the
# same pixels. Wall time (median) and peak RSS (largest of the runs, /usr/bin/time) for
# each, the runs interleaved; with a second build folder (main's, say) its export too.
#
#   bench/png_export.sh [BUILD_DIR] [OTHER_BUILD_DIR] [PEERS_COPY]
#
# Run it pinned for steady figures, e.g. `taskset -c 0-3 bench/png_export.sh`.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
other=${2:-}
peers=${3:-/tmp/mivora-peers}
runs=${RUNS:-5}
mivora=$build/mivora
command -v pdftoppm >/dev/null || { echo "pdftoppm (poppler-utils) is needed"; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time (package time) is needed"; exit 1; }

if [[ ! -s $peers/data/photo1.jpg ]]; then
  rm -rf "$peers"
  cp -r /work/shared/bench-peers "$peers"
  chmod -R u+w "$peers"
  (cd "$peers" && sh scripts/make_inputs.sh >/dev/null)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$peers/data/photo1.jpg" "$work/job.json" <<'PY'
import json, sys
photo, out = sys.argv[1], sys.argv[2]
cm = lambda v: v / 2.54
def text(slot, s, x, y, size):
    return {"slot": slot, "Text": s, "XPosInches": cm(x), "YPosInches": cm(y), "XPosCm": x, "YPosCm": y,
            "RealFontSize": size, "FontName": "Arial", "FontSize": round(size * 0.75), "FontStyle": 1,
            "FontColor": 16777215, "Angle": 360, "Transparent": True, "BackColor": 0, "Cover": 0,
            "ArrayIndex": slot, "zoom": 0.75}
texts = [text(0, "Album Title", 1.5, 1.5, 28), text(1, "Artist Name", 1.5, 10.5, 18)]
images = [{"slot": 0, "ImageFileName": photo, "ImageType": 4, "XPosInches": 0, "YPosInches": 0,
           "WidthCm": 12.2, "HeightCm": 12.1, "WidthInches": cm(12.2), "HeightInches": cm(12.1),
           "FitStyle": 1, "Cover": 0, "ArrayIndex": 0, "Order": 0, "zoom": 0.75}]
json.dump({"version": "0.9", "texts": texts, "images": images}, open(out, "w"))
PY
"$mivora" --from-json "$work/job.json" "$work/job.mvf"
"$mivora" --export-pdf "$work/job.mvf" "$work/job.pdf" --covers front --margins 0 --no-outlines 2>/dev/null
"$mivora" --export-png "$work/job.mvf" "$work/ours.png" --cover front --dpi 600
read -r width height < <(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" "$work/ours.png")

ours() { "$1" --export-png "$work/job.mvf" "$work/$2.png" --cover front --dpi 600; }
poppler() { pdftoppm -r 600 -png -x 0 -y 0 -W "$width" -H "$height" -singlefile "$work/job.pdf" "$work/poppler"; }
labels=(mivora poppler)
declare -A walls peaks
walls[mivora]=""; walls[poppler]=""; peaks[mivora]=0; peaks[poppler]=0
if [[ -n $other ]]; then labels+=(other); walls[other]=""; peaks[other]=0; fi
run() { # label: one timed run
  case $1 in
    mivora) /usr/bin/time -f '%e %M' -o "$work/t" bash -c "$(declare -f ours); work=$work; ours $mivora ours" ;;
    other) /usr/bin/time -f '%e %M' -o "$work/t" bash -c "$(declare -f ours); work=$work; ours $other/mivora other" ;;
    poppler) /usr/bin/time -f '%e %M' -o "$work/t" bash -c "$(declare -f poppler); work=$work; width=$width; height=$height; poppler" ;;
  esac
  read -r wall rss < "$work/t"
  walls[$1]+="$wall "
  (( rss > peaks[$1] )) && peaks[$1]=$rss
  return 0
}
for l in "${labels[@]}"; do run "$l"; walls[$l]=""; peaks[$l]=0; done # warm-up
for _ in $(seq "$runs"); do for l in "${labels[@]}"; do run "$l"; done; done
median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

echo "front cover, ${width} x ${height} pixels at 600 dpi, $(nproc) cores usable, median of $runs:"
for l in "${labels[@]}"; do
  w=$(echo "${walls[$l]}" | median)
  file=$work/ours.png; [[ $l == poppler ]] && file=$work/poppler.png; [[ $l == other ]] && file=$work/other.png
  printf '  %-8s wall %6.3f s   peak %6.1f MiB   PNG %5.1f MB\n' "$l" "$w" "$(echo "${peaks[$l]} / 1024" | bc -l)" \
    "$(echo "$(stat -c %s "$file") / 1000000" | bc -l)"
  echo "$w" > "$work/$l.wall"
done
printf '  mivora / poppler: time %.2f (goal <= 1), peak %.2f (goal <= 1.2)\n' \
  "$(echo "$(cat "$work/mivora.wall") / $(cat "$work/poppler.wall")" | bc -l)" \
  "$(echo "${peaks[mivora]} / ${peaks[poppler]}" | bc -l)"
