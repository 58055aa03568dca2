#!/usr/bin/env bash
# Writes texts on the front and back covers through the real window, as a user does
# (xdotool on an X server, normally Xvfb), and saves screenshots of the text page and
# of both covers to docs/images/. Run under:
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/shoot-text-page.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${MIVORA_EXE:-$here/build/mivora}
out=${MIVORA_SHOTS:-$here/docs/images}
mkdir -p "$out"
home=$(mktemp -d)
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
"$exe" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$home"' EXIT
sleep 3
xdotool mousemove --window "$(xdotool search --name 'Welcome to Mivora' | head -1)" 50 50 click 1
sleep 1
W=$(xdotool search --onlyvisible --name '^Mivora$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$W")" # X, Y of the window's client area

c() { xdotool mousemove --window "$W" "$1" "$2" click 1; sleep 0.3; }
pos() { c 94 405; xdotool key ctrl+a; xdotool type "$1"; c 94 435; xdotool key ctrl+a; xdotool type "$2"; sleep 0.2; }
style() { c 94 322; xdotool key Home; for ((i = 0; i < $1; i++)); do xdotool key Down; done; xdotool key Return; sleep 0.3; }
colour() { # the colour dialog: its HTML field, then OK
  sleep 0.8
  local d; d=$(xdotool search --onlyvisible --name 'Select Color' | head -1)
  xdotool mousemove --window "$d" 396 347 click --repeat 3 1; sleep 0.2
  xdotool key ctrl+a; xdotool type "$1"; sleep 0.2
  xdotool mousemove --window "$d" 391 381 click 1; sleep 0.5
}
text() { c 131 32; xdotool type --delay 20 "$1"; sleep 0.3; xdotool key Return; sleep 0.3; }
shot() { import -window root "$1"; }

# Front cover.
style 0; pos 0.45 0.35; text "Night Drive"
style 1; pos 0.45 0.8; text "The Lanterns"
style 2; c 15 281; c 167 281; colour "#ffe066"; c 103 221; pos 4.25 1.3; text "LIMITED EDITION"
style 2; c 46 181; c 73 181; c 167 156; colour "#c0392b"; pos 0.45 3.9; text "Twelve songs for the road"
style 3; c 15 243; c 167 156; colour "#1f4e9c"; pos 2.2 4.35; text "printed upside down"
# The text page with the turned, opaque text selected.
c 554 210
shot /tmp/mivora-shot-page.png
c 400 390 # select none on an empty part of the cover
# Back cover: the spines and an opaque track list.
c 446 445
style 4; pos 0.03 0.6; text "NIGHT DRIVE - THE LANTERNS"
style 5; pos 5.72 0.6; text "NIGHT DRIVE - THE LANTERNS"
style 2; c 15 281; c 167 281; colour "#e8eef7"
n=0
for t in "1. Headlights" "2. Mile Marker" "3. Slow Exit" "4. Neon Diner"; do
  pos 0.5 $(echo "0.5 + $n * 0.32" | bc); text "$t"; n=$((n + 1))
done
style 3; pos 0.5 3.9; text "All songs recorded at night."
shot /tmp/mivora-shot-back.png
c 234 445
shot /tmp/mivora-shot-front.png

convert /tmp/mivora-shot-page.png -crop "640x460+$X+$Y" +repage -strip "$out/text-page.png"
# The cover panels, with their shadows.
convert /tmp/mivora-shot-front.png -crop "350x347+$((X + 241))+$((Y + 64))" +repage -strip "$out/front-cover.png"
convert /tmp/mivora-shot-back.png -crop "431x338+$((X + 200))+$((Y + 69))" +repage -strip "$out/back-cover.png"
echo "wrote $out/text-page.png, front-cover.png, back-cover.png"
