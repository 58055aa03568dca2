#!/usr/bin/env bash
# Runs the cover wizard through the real window, as a user does (xdotool on an X
# server, normally Xvfb): a title and an author typed, the track list imported from the
# 12-track CUE sheet of the test fixtures, three small pictures made here, Finish; then
# saves screenshots of the three covers to docs/images/. Run under:
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/shoot-wizard.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${MIVORA_EXE:-$here/build/mivora}
out=${MIVORA_SHOTS:-$here/docs/images}
cue=$here/tests/fixtures/wizard/album-utf8.cue
mkdir -p "$out"
home=$(mktemp -d)
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
pics=$home/pictures
mkdir -p "$pics"
convert -size 480x480 gradient:'#fde2b8'-'#e07b39' "$pics/front.jpg"
convert -size 480x480 radial-gradient:'#d8ecf7'-'#3b7bb5' "$pics/inside.jpg"
convert -size 560x460 gradient:'#e6f2dc'-'#5c9a45' -rotate 90 "$pics/back.jpg"

"$exe" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$home"' EXIT
sleep 3
xdotool mousemove --window "$(xdotool search --name 'Welcome to Mivora' | head -1)" 50 50 click 1
sleep 1
W=$(xdotool search --onlyvisible --name '^Mivora$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$W")" # X, Y of the window's client area
MX=$X MY=$Y

page() { # the window id of a wizard page, once it shows
  local id=""
  for _ in $(seq 1 30); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$id" ] && break
    sleep 0.2
  done
  echo "$id"
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.4; }
open_file() { # types a full name into the file dialog that has just opened
  local d; d=$(page "$1")
  xdotool windowactivate --sync "$d" 2>/dev/null || true
  sleep 0.3; xdotool key ctrl+a; xdotool type --delay 10 "$2"; sleep 0.2; xdotool key Return; sleep 0.8
}

xdotool windowactivate --sync "$W" 2>/dev/null || true
xdotool key ctrl+w
P1=$(page 'Mivora Wizard  \(1/3\)')
sleep 0.5
xdotool type --delay 20 "Café Songs"; xdotool key Return
xdotool type --delay 20 "Señor Band"; xdotool key Return
# "Import..." beside the track list, its first item: a CUE sheet.
click "$P1" 418 228
xdotool key Down Return
open_file 'Import the track list' "$cue"
import -window root /tmp/mivora-wizard-1.png
click "$P1" 430 325 # "Next >"
P2=$(page 'Mivora Wizard \(2/3\)')
sleep 0.5
click "$P2" 200 155 # the information line
xdotool type --delay 10 "(c) 2026 Brenik Records - made with Mivora"
if [ -z "${MIVORA_NO_PICTURES:-}" ]; then
  click "$P2" 446 237; open_file "Apri un'immagine" "$pics/front.jpg"
  click "$P2" 446 261; open_file "Apri un'immagine" "$pics/inside.jpg"
  click "$P2" 446 285; open_file "Apri un'immagine" "$pics/back.jpg"
fi
import -window root /tmp/mivora-wizard-2.png
click "$P2" 430 330 # "Next >"
P3=$(page 'Mivora Wizard \(3/3\)')
sleep 0.5
click "$P3" 430 325 # "Finish"
sleep 1.5

shot() { import -window root "$1"; }
shot /tmp/mivora-wizard-front.png
click "$W" 340 445; shot /tmp/mivora-wizard-inside.png
click "$W" 446 445; shot /tmp/mivora-wizard-back.png
click "$W" 234 445

eval "$(xdotool getwindowgeometry --shell "$P1")"
convert /tmp/mivora-wizard-1.png -crop "482x348+$X+$Y" +repage -strip "$out/wizard-page1.png"
eval "$(xdotool getwindowgeometry --shell "$P2")"
convert /tmp/mivora-wizard-2.png -crop "482x348+$X+$Y" +repage -strip "$out/wizard-page2.png"
X=$MX Y=$MY
convert /tmp/mivora-wizard-front.png -crop "350x347+$((X + 241))+$((Y + 64))" +repage -strip /tmp/mw-front.png
convert /tmp/mivora-wizard-inside.png -crop "350x347+$((X + 241))+$((Y + 64))" +repage -strip /tmp/mw-inside.png
convert /tmp/mivora-wizard-back.png -crop "431x338+$((X + 200))+$((Y + 69))" +repage -strip /tmp/mw-back.png
convert /tmp/mw-front.png /tmp/mw-inside.png /tmp/mw-back.png -background white -gravity center +append \
  -strip "$out/wizard-covers.png"
echo "wrote $out/wizard-page1.png, wizard-page2.png, wizard-covers.png"
