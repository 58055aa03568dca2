#!/usr/bin/env bash
# The print job benchmark: front + inside + back, each with a 6000 x 4000 photo (about
# 10 MB) fitted to it (the back one over both spines), and 25 texts, exported to PDF at
# true size as one whole process. Prints wall time, peak memory, the PDF's size against
# the three photos, and the photos' resolution on paper. With glabels-3-batch installed
# the same job is timed for it in the same run.
#
#   bench/print_job.sh [BUILD_DIR] [PEERS_COPY]
#
# The photos are made by the peers' own input script, run on a private copy of its
# folder (PEERS_COPY, default /tmp/mivora-peers), since the shared folder is read-only.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
peers=${2:-/tmp/mivora-peers}
runs=${RUNS:-5}
mivora=$build/mivora
"$here/scripts/install-deps.sh" --bench

if [[ ! -s $peers/data/photo3.jpg ]]; then
  rm -rf "$peers"
  cp -r /work/shared/bench-peers "$peers"
  chmod -R u+w "$peers"
  (cd "$peers" && sh scripts/make_inputs.sh >/dev/null)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The cover set, written through the JSON face of cover files.
python3 - "$peers/data" "$work/job.json" <<'PY'
import json, sys
data, out = sys.argv[1], sys.argv[2]
cm = lambda v: v / 2.54
texts, slot = [], 0
def text(s, cover, x, y, size=10, angle=360, bold=0):
    global slot
    texts.append({"slot": slot, "Text": s, "XPosInches": cm(x), "YPosInches": cm(y), "XPosCm": x, "YPosCm": y,
                  "RealFontSize": size, "FontName": "Arial", "FontSize": round(size * 0.75), "FontStyle": bold,
                  "FontColor": 16777215, "Angle": angle, "Transparent": True, "BackColor": 0, "Cover": cover,
                  "ArrayIndex": slot, "zoom": 0.75})
    slot += 1
text("Album Title", 0, 1.5, 1.5, 28, bold=1)
text("Artist Name", 0, 1.5, 10.5, 18)
text("Recorded live, 2026", 1, 1.0, 11.0, 8)
tracks = open(data + "/tracks.txt").read().splitlines()
for i, t in enumerate(tracks):
    text(t, 3, 1.2, 1.0 + i * 0.5, 9)
text("ARTIST - ALBUM TITLE", 3, 0.05, 1.0, 9, angle=270)
text("ARTIST - ALBUM TITLE", 3, 14.5, 1.0, 9, angle=90)
images = []
fits = [(0, 1, 12.2, 12.1), (1, 2, 12.2, 12.1), (3, 5, 15.05, 11.8)]
for i, (cover, fit, w, h) in enumerate(fits):
    images.append({"slot": i, "ImageFileName": f"{data}/photo{i + 1}.jpg", "ImageType": 4, "XPosInches": 0,
                   "YPosInches": 0, "WidthCm": w, "HeightCm": h, "WidthInches": cm(w), "HeightInches": cm(h),
                   "FitStyle": fit, "Cover": cover, "ArrayIndex": i, "Order": 0, "zoom": 0.75})
json.dump({"version": "0.9", "texts": texts, "images": images}, open(out, "w"))
PY
"$mivora" --from-json "$work/job.json" "$work/job.mvf"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
measure() { # label, command...: median wall s and the largest peak RSS of the runs
  local label=$1; shift
  "$@" >/dev/null 2>&1 || true # warm-up
  local walls=() peak=0
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %M' -o "$work/t" "$@" >/dev/null 2>"$work/err" || { cat "$work/err"; exit 1; }
    read -r wall rss < "$work/t"
    walls+=("$wall")
    (( rss > peak )) && peak=$rss
  done
  local med
  med=$(printf '%s\n' "${walls[@]}" | median)
  printf '%-28s wall %6.3f s (median of %d)   peak %6.1f MiB\n' "$label" "$med" "$runs" "$(echo "$peak / 1024" | bc -l)"
  echo "$med" > "$work/$label.wall"
}

measure mivora_export_pdf "$mivora" --export-pdf "$work/job.mvf" "$work/job.pdf"
pdf=$(stat -c %s "$work/job.pdf")
src=$(( $(stat -c %s "$peers/data/photo1.jpg") + $(stat -c %s "$peers/data/photo2.jpg") + $(stat -c %s "$peers/data/photo3.jpg") ))
printf 'PDF %.1f MB, photos %.1f MB: %.2f x\n' "$(echo "$pdf/1000000" | bc -l)" "$(echo "$src/1000000" | bc -l)" "$(echo "$pdf/$src" | bc -l)"
echo "photos in the PDF (pdfimages -list):"
pdfimages -list "$work/job.pdf" | awk 'NR<=2 || /image/ {print "  " $0}'
pdfinfo "$work/job.pdf" | grep -E '^(Pages|Page size)'

if [[ -x $build/bench_print ]]; then
  echo "the same job on the other devices, in process (bench_print):"
  for mode in pdf printer preview; do
    printf '  '; "$build/bench_print" "$mode" "$work/job.mvf" "$work/$mode.pdf"
  done
fi

if command -v glabels-3-batch >/dev/null 2>&1; then
  (cd "$peers" && /usr/bin/python3 scripts/make_glabels.py >/dev/null)
  # gLabels keeps the documents' custom template under $HOME: give it a private one.
  mkdir -p "$work/home"
  glabels_job() {
    HOME=$work/home glabels-3-batch -o "$work/g1.pdf" "$peers/out/glabels/exact_p1.glabels" &&
    HOME=$work/home glabels-3-batch -o "$work/g2.pdf" "$peers/out/glabels/exact_p2.glabels"
  }
  export -f glabels_job; export peers work
  measure glabels_exact_job bash -c glabels_job
  printf 'gLabels PDFs: %.1f MB\n' "$(echo "($(stat -c %s "$work/g1.pdf") + $(stat -c %s "$work/g2.pdf"))/1000000" | bc -l)"
  printf 'gLabels / Mivora wall: %.1f x\n' "$(echo "$(cat "$work/glabels_exact_job.wall") / $(cat "$work/mivora_export_pdf.wall")" | bc -l)"
else
  echo "glabels-3-batch is not installed: no side-by-side figure (the peers' RESULTS.md gives 11.5 s, 443 MiB, 193 MB)"
fi
