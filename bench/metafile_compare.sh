#!/usr/bin/env bash
# Draws every WMF and EMF of a folder with Mivora and with LibreOffice Draw (headless) at
# the same size and prints the root mean square error of each pair after a blur, so that
# a rendering difference can be found and then judged by eye (the images are kept).
#   bench/metafile_compare.sh FOLDER [DPI] [OUTDIR]
# DPI (default 150): each picture is drawn at its natural size at this resolution.
# OUTDIR (default a temporary folder, printed): mivora/NAME.png, libreoffice/NAME.png.
#   MIVORA_BUILD_DIR  the build with bench_metafile_render (default build)
#   MIVORA_BLUR       the blur's sigma in pixels (default 2)
# Needs soffice (Debian libreoffice-draw, for the measurement only), ImageMagick and
# unzip. LibreOffice places an opened picture on a page; the picture's frame is read
# from an ODG export of the same file and cut from the page's PNG. ms is Mivora's drawing
# time; RMSE 0 is identical, 1 is black against white; "-" where one side gives no
# picture.
set -euo pipefail

main() {
  local here folder dpi out build blur
  here=$(cd "$(dirname "$0")/.." && pwd)
  folder=${1:?usage: $0 FOLDER [DPI] [OUTDIR]}
  dpi=${2:-150}
  out=${3:-$(mktemp -d "${TMPDIR:-/tmp}/metafile-compare.XXXXXX")}
  build=${MIVORA_BUILD_DIR:-$here/build}
  blur=${MIVORA_BLUR:-2}
  for tool in soffice convert compare unzip python3; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 2; }
  done
  [[ -x "$build/bench_metafile_render" ]] || {
    echo "$0: build bench_metafile_render first (scripts/build.sh)" >&2
    exit 2
  }
  mkdir -p "$out/mivora" "$out/libreoffice" "$out/work"
  # LibreOffice wants a profile of its own, and never the user's.
  export HOME="$out/work/home"
  mkdir -p "$HOME"

  printf '%-40s %11s %6s %8s %s\n' file size ms rmse note
  local f name size w h ms note rmse
  shopt -s nullglob nocaseglob
  for f in "$folder"/*.wmf "$folder"/*.emf; do
    name=$(basename "$f")
    note=""
    if ! size=$(QT_QPA_PLATFORM=offscreen "$build/bench_metafile_render" "$dpi" "$out/mivora" "$f" 2>/dev/null); then
      printf '%-40s %11s %6s %8s %s\n' "$name" - - - "${size#* error: }"
      continue
    fi
    read -r _ w h ms <<<"$size"
    if ! libreoffice_png "$f" "$name" "$w" "$h" "$out"; then
      printf '%-40s %11s %6s %8s %s\n' "$name" "${w}x$h" "$ms" - "LibreOffice gave no picture"
      continue
    fi
    convert "$out/mivora/$name.png" -alpha off -blur "0x$blur" "$out/work/a.png"
    convert "$out/libreoffice/$name.png" -alpha off -blur "0x$blur" "$out/work/b.png"
    # compare prints "absolute (normalised)" and exits 1 when the images differ.
    rmse=$(compare -metric RMSE "$out/work/a.png" "$out/work/b.png" null: 2>&1 || true)
    rmse=$(sed -nE 's/.*\(([0-9.e+-]+)\).*/\1/p' <<<"$rmse")
    printf '%-40s %11s %6s %8s %s\n' "$name" "${w}x$h" "$ms" "${rmse:--}" "$note"
  done
  echo "images in $out"
}

# The picture's frame from LibreOffice, w x h pixels, flattened on white.
libreoffice_png() {
  local f=$1 name=$2 w=$3 h=$4 out=$5 work geometry
  work="$out/work/$name"
  mkdir -p "$work"
  cp "$f" "$work/picture.${f##*.}"
  timeout 120 soffice --headless --convert-to odg --outdir "$work" "$work/picture.${f##*.}" \
    >/dev/null 2>&1 || return 1
  [[ -f "$work/picture.odg" ]] || return 1
  # page width, height; frame x, y, width, height, all in cm; then the page in pixels
  # and the crop at the scale that makes the frame w x h.
  geometry=$(python3 - "$work/picture.odg" "$w" "$h" <<'PY'
import re, sys, zipfile
units = {"cm": 1.0, "mm": 0.1, "in": 2.54, "pt": 2.54 / 72}
def cm(v):
    m = re.fullmatch(r"([-0-9.]+)(cm|mm|in|pt)", v)
    return float(m.group(1)) * units[m.group(2)]
odg = zipfile.ZipFile(sys.argv[1])
styles = odg.read("styles.xml").decode()
content = odg.read("content.xml").decode()
page = re.search(r'fo:page-width="([^"]+)" fo:page-height="([^"]+)"', styles)
frame = re.search(r"<draw:frame [^>]*>", content).group(0)
get = lambda k: cm(re.search(k + r'="([^"]+)"', frame).group(1))
w, h = int(sys.argv[2]), int(sys.argv[3])
sx, sy = w / get("svg:width"), h / get("svg:height")
print(round(cm(page.group(1)) * sx), round(cm(page.group(2)) * sy),
      round(get("svg:x") * sx), round(get("svg:y") * sy))
PY
  ) || return 1
  local pw ph x y
  read -r pw ph x y <<<"$geometry"
  local filter="png:draw_png_Export:{\"PixelWidth\":{\"type\":\"long\",\"value\":\"$pw\"},\"PixelHeight\":{\"type\":\"long\",\"value\":\"$ph\"}}"
  timeout 120 soffice --headless --convert-to "$filter" --outdir "$work" "$work/picture.odg" \
    >/dev/null 2>&1 || return 1
  [[ -f "$work/picture.png" ]] || return 1
  convert "$work/picture.png" -background white -flatten -crop "${w}x${h}+${x}+${y}" +repage \
    "$out/libreoffice/$name.png"
}

main "$@"
