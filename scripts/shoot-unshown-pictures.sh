#!/usr/bin/env bash
# Opens a cover whose pictures are not all shown (one file gone, one that is a pipe, one
# bitmap over the pixel limit, one metafile over the drawing budget on paper, one SVG that
# the screen draws in a second but that takes the child over its time limit at its size on
# paper, so the open takes about 10 s) in the real
# window and saves the one message after opening and the front cover's placeholders to
# docs/images/. Run under:
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/shoot-unshown-pictures.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${MIVORA_EXE:-$here/build/mivora}
out=${MIVORA_SHOTS:-$here/docs/images}
mkdir -p "$out"
home=$(mktemp -d)
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
  XDG_STATE_HOME=$home/.local/state
pics=$home/pictures
mkdir -p "$pics"
mkfifo "$pics/pipe.png"
python3 - "$pics" <<'PY'
import struct, sys
folder = sys.argv[1]
# An RLE8 bitmap declaring 20000 x 20000 pixels (400 megapixels) in 60 bytes.
w = h = 20000
pixels = b'\x00\x01'
bmp = b'BM' + struct.pack('<IIIIiiHHIIiiII', 14 + 40 + 4 + len(pixels), 0, 14 + 40 + 4, 40, w, h, 1, 8, 1,
                          len(pixels), 2835, 2835, 1, 0) + struct.pack('<I', 0x00336699) + pixels
open(folder + '/huge.bmp', 'wb').write(bmp)
# An EMF of a 10 x 10 cm frame with one 50-point polyline drawn by a 100-unit pen.
def p32(*v): return b''.join(struct.pack('<i', x) for x in v)
pen = p32(38, 28, 1, 0, 100, 0, 0x000000FF) + p32(37, 12, 1)
count = 50
shape = p32(4, 28 + 8 * count, 0, 0, 377, 377, count)
for i in range(count):
    shape += p32(i * 7919 % 378, 377 if i % 2 else 0)
body = pen + shape + p32(14, 20, 0, 16, 20)
header = p32(1, 88, 0, 0, 377, 377, 0, 0, 10000, 10000) + b' EMF' + p32(0x10000, 88 + len(body), 3 + 2) \
    + struct.pack('<HH', 16, 0) + p32(0, 0, 0, 960, 960, 254, 254)
open(folder + '/pen.emf', 'wb').write(header + body)
# An SVG of 3000 x 3000 with a 6000-point polyline zigzagging across it, 10 units wide.
points = ' '.join('%d,%d' % (i * 7919 % 100, (i % 2) * 100) for i in range(6000))
open(folder + '/wide.svg', 'w').write("<svg xmlns='http://www.w3.org/2000/svg' width='3000' height='3000' "
                                      "viewBox='0 0 100 100'><polyline fill='none' stroke='black' "
                                      "stroke-width='10' points='" + points + "'/></svg>")
PY
cat > "$home/cover.json" <<JSON
{"version": "0.9", "texts": [],
 "images": [
  {"slot": 0, "XPosInches": 0.05, "YPosInches": 0.05, "ImageFileName": "$pics/gone.jpg", "ImageType": 4,
   "WidthInches": 2.3, "HeightInches": 1.5, "WidthCm": 5.842, "HeightCm": 3.81, "Cover": 0, "ArrayIndex": 0, "Order": 1, "zoom": 0.75},
  {"slot": 1, "XPosInches": 2.37, "YPosInches": 0.05, "ImageFileName": "$pics/pipe.png", "ImageType": 0,
   "WidthInches": 2.3, "HeightInches": 1.5, "WidthCm": 5.842, "HeightCm": 3.81, "Cover": 0, "ArrayIndex": 1, "Order": 2, "zoom": 0.75},
  {"slot": 2, "XPosInches": 0.05, "YPosInches": 1.6, "ImageFileName": "$pics/huge.bmp", "ImageType": 1,
   "WidthInches": 2.3, "HeightInches": 1.5, "WidthCm": 5.842, "HeightCm": 3.81, "Cover": 0, "ArrayIndex": 2, "Order": 3, "zoom": 0.75},
  {"slot": 3, "XPosInches": 2.37, "YPosInches": 1.6, "ImageFileName": "$pics/pen.emf", "ImageType": 3,
   "WidthInches": 2.3, "HeightInches": 1.5, "WidthCm": 5.842, "HeightCm": 3.81, "Cover": 0, "ArrayIndex": 3, "Order": 4, "zoom": 0.75},
  {"slot": 4, "XPosInches": 0.05, "YPosInches": 3.15, "ImageFileName": "$pics/wide.svg", "ImageType": 0,
   "WidthInches": 2.3, "HeightInches": 1.5, "WidthCm": 5.842, "HeightCm": 3.81, "Cover": 0, "ArrayIndex": 4, "Order": 5, "zoom": 0.75}]}
JSON
"$exe" --from-json "$home/cover.json" "$home/unshown.mvf"
"$exe" "$home/unshown.mvf" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$home"' EXIT
sleep 3
xdotool mousemove --window "$(xdotool search --name 'Welcome to Mivora' | head -1)" 50 50 click 1
sleep 14
shot() { import -window root "$1"; }
M=$(xdotool search --onlyvisible --name '^Mivora$' | tail -1)
eval "$(xdotool getwindowgeometry --shell "$M")"
shot /tmp/mivora-shot-open.png
convert /tmp/mivora-shot-open.png -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -strip "$out/unshown-pictures-message.png"
xdotool key Return
sleep 2
W=$(xdotool search --onlyvisible --name '^Mivora - unshown.mvf$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$W")"
shot /tmp/mivora-shot-front.png
convert /tmp/mivora-shot-front.png -crop "350x347+$((X + 241))+$((Y + 64))" +repage -strip "$out/unshown-pictures-front.png"
echo "wrote $out/unshown-pictures-message.png, unshown-pictures-front.png"
