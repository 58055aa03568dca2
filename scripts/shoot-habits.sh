#!/usr/bin/env bash
# Tries the editing habits through the real window, as a new user would (xdotool on an
# X server, normally Xvfb), and checks each result in the saved cover (--to-json):
#   - a 12-track list typed by hand, Enter after each line, comes out as a list where
#     "Insert text" and a click on the cover put it;
#   - Ctrl+A then Delete empties the cover shown;
#   - Ctrl+C, Ctrl+V on a text shows a second one 0.5 cm right and down;
#   - a 3000 x 2000 photo inserted from the picture dialog fits inside the cover and is
#     selected (the Image tab shows it).
# Saves screenshots (with the element's pop-up menu) to docs/images/ and exits non-zero when a check fails. Run under:
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/shoot-habits.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${MIVORA_EXE:-$here/build/mivora}
out=${MIVORA_SHOTS:-$here/docs/images}
mkdir -p "$out"
home=$(mktemp -d)
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
cover=$home/habits.mvf
photo=$home/photo.jpg
convert -size 3000x2000 gradient:'#f6d365'-'#fda085' "$photo"

"$exe" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$home"' EXIT
window() { # the id of a visible window named so, once it shows (at most 20 s)
  local id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || { echo "FAIL: no window named $1" >&2; exit 1; }
  echo "$id"
}
xdotool mousemove --window "$(window 'Welcome to Mivora')" 50 50 click 1
sleep 1
W=$(window '^Mivora')
eval "$(xdotool getwindowgeometry --shell "$W")" # X, Y of the window's client area
xdotool windowactivate --sync "$W" 2>/dev/null || true

c() { xdotool mousemove --window "$W" "$1" "$2" click 1; sleep 0.3; }
shot() { import -window root "$1"; }
front() { convert "$1" -crop "350x347+$((X + 241))+$((Y + 64))" +repage -strip "$2"; }
dialog() { # types a full file name into the file dialog that has just opened
  sleep 1
  xdotool key ctrl+a; xdotool type --delay 10 "$1"; sleep 0.2; xdotool key Return; sleep 1
}
# Without a window manager the keyboard focus does not come back by itself after a dialog.
refocus() { xdotool windowfocus --sync "$W" 2>/dev/null || true; sleep 0.3; }
save() { xdotool key ctrl+s; sleep 0.5; if [ ! -e "$cover" ]; then dialog "$cover"; refocus; fi; sleep 0.5; }
failed=0
check() { # name, then a Python expression over the front cover's texts t and pictures p
  local name=$1 expr=$2
  if "$exe" --to-json "$cover" | python3 -c "
import json, sys
d = json.load(sys.stdin)
t = [x for x in d['texts'] if x['Cover'] == 0]
p = [x for x in d['images'] if x['Cover'] == 0]
sys.exit(0 if ($expr) else 1)"; then
    echo "PASS: $name"
  else
    echo "FAIL: $name"; "$exe" --to-json "$cover" | head -40; failed=1
  fi
}

# 1. A track list typed line by line.
insert_text() { xdotool key alt+i; sleep 0.4; xdotool key t; sleep 0.4; } # Insert > Text
insert_text
c $((241 + 30)) $((64 + 20)) # the place on the front cover where the list starts
for i in $(seq 1 12); do
  xdotool type --delay 15 "$(printf '%02d' "$i"). Track number $i"; xdotool key Return; sleep 0.2
done
shot /tmp/mivora-habits-list.png
save
check "12 lines typed with Enter make a list" \
  "len(t) == 12 and len({round(x['XPosCm'], 3) for x in t}) == 1 and t[0]['XPosCm'] > 0.5 and all(b['YPosCm'] - a['YPosCm'] > 0.3 for a, b in zip(t, t[1:])) and max(b['YPosCm'] - a['YPosCm'] for a, b in zip(t, t[1:])) - min(b['YPosCm'] - a['YPosCm'] for a, b in zip(t, t[1:])) < 0.05"

# 2. Ctrl+A, then Delete.
xdotool key ctrl+a; sleep 0.5
shot /tmp/mivora-habits-all.png
xdotool key Delete; sleep 0.5
save
check "Ctrl+A then Delete empties the cover" "len(t) == 0 and len(p) == 0"

# 3. Ctrl+C, Ctrl+V on a text placed by a click.
insert_text
c $((241 + 90)) $((64 + 150))
xdotool type --delay 15 "Copy me"; sleep 0.3
xdotool key ctrl+c; sleep 0.3; xdotool key ctrl+v; sleep 0.5
save
check "Ctrl+C, Ctrl+V shows two texts 0.5 cm apart" \
  "len(t) == 2 and t[0]['XPosCm'] > 2 and t[0]['YPosCm'] > 4 and abs(t[1]['XPosCm'] - t[0]['XPosCm'] - 0.5) < 1e-3 and abs(t[1]['YPosCm'] - t[0]['YPosCm'] - 0.5) < 1e-3"

# The pop-up menu of the pasted text.
xdotool mousemove --window "$W" $((241 + 120)) $((64 + 172)) click 3; sleep 0.6
shot /tmp/mivora-habits-menu.png
xdotool key Escape; sleep 0.3

# 4. A photo from the picture dialog.
xdotool key ctrl+a; sleep 0.3; xdotool key Delete; sleep 0.3
xdotool key alt+i; sleep 0.4; xdotool key i
dialog "$photo"
refocus
sleep 1
shot /tmp/mivora-habits-photo.png
save
check "a photo inserted fits inside the cover" \
  "len(p) == 1 and p[0]['WidthCm'] <= 12.2 + 1e-3 and p[0]['HeightCm'] <= 12.1 + 1e-3 and abs(p[0]['WidthCm'] / p[0]['HeightCm'] - 1.5) < 1e-3"

front /tmp/mivora-habits-list.png "$out/typed-list.png"
front /tmp/mivora-habits-all.png "$out/select-all.png"
convert /tmp/mivora-habits-menu.png -crop "300x260+$((X + 241 + 60))+$((Y + 64 + 120))" +repage -strip "$out/element-menu.png"
convert /tmp/mivora-habits-photo.png -crop "640x460+$X+$Y" +repage -strip "$out/photo-inside-cover.png"
rm -f /tmp/mivora-habits-*.png
echo "wrote $out/typed-list.png, select-all.png, element-menu.png, photo-inside-cover.png"
exit $failed
