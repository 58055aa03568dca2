#!/usr/bin/env bash
# Opens a cover set with a CD label (a picture fitted to the whole label, the title along
# the top of the ring, the author along the bottom, a straight note) in the real window
# on an X server (normally Xvfb), shows its "CD Label" tab with the title selected, and
# saves the window to docs/images/disc-label-tab.png. Run under:
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/shoot-disc-tab.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${MIVORA_EXE:-$here/build/mivora}
out=${MIVORA_SHOTS:-$here/docs/images}
mkdir -p "$out"
work=$(mktemp -d)
export HOME=$work XDG_CONFIG_HOME=$work/.config XDG_DATA_HOME=$work/.local/share XDG_CACHE_HOME=$work/.cache
MIVORA_EXE=$exe "$here/scripts/make-sample-label.sh" "$work"
"$exe" "$work/label.mvf" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 3
xdotool mousemove --window "$(xdotool search --name 'Welcome to Mivora' | head -1)" 50 50 click 1
sleep 1.5
W=$(xdotool search --onlyvisible --name 'Mivora - label.mvf' | head -1)
eval "$(xdotool getwindowgeometry --shell "$W")" # X, Y of the window's client area
c() { xdotool mousemove --window "$W" "$1" "$2" click 1; sleep 0.5; }
c "${MIVORA_TAB_X:-531}" "${MIVORA_TAB_Y:-731}" # the "CD Label" tab
c "${MIVORA_TITLE_X:-584}" "${MIVORA_TITLE_Y:-138}" # the title along the top
import -window root "$work/shot.png"
convert "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -strip "$out/disc-label-tab.png"
echo "wrote $out/disc-label-tab.png"
