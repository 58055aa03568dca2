#!/usr/bin/env bash
# Opens a cover in the real window, as a new user does (xdotool on an X server, normally
# Xvfb): at 100 % and 400 % (the zoom kept from a last run), and at the first start
# (the cover fitted) with QT_SCALE_FACTOR=2, and at 200 % with the grid shown. Saves
# docs/images/view-100.png, view-400.png, view-scale2.png and view-grid.png; names given
# as arguments (100 400 scale2 grid) take those only. Run under:
#   xvfb-run -a -s "-screen 0 1600x1000x24" scripts/shoot-view-zoom.sh [NAME...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${MIVORA_EXE:-$here/build/mivora}
out=${MIVORA_SHOTS:-$here/docs/images}
cover=${MIVORA_COVER:-$here/tests/fixtures/document/sample.mvf}
mkdir -p "$out"

run() { # name, then the environment for the program
  local name=$1; shift
  local home; home=$(mktemp -d)
  # The zoom of the last run, as the program keeps it: 100 % and 400 % exactly.
  case $name in
    100|400) mkdir -p "$home/.config/Brenik Software"
             printf '[Preferences]\nWindow\\Zoom=%s\n' "$(( ${name} / 100 ))" \
               > "$home/.config/Brenik Software/Mivora.conf" ;;
    grid)    mkdir -p "$home/.config/Brenik Software"
             printf '[Preferences]\nWindow\\Zoom=2\nWindow\\ShowGrid=True\n' \
               > "$home/.config/Brenik Software/Mivora.conf" ;;
  esac
  env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
      XDG_CACHE_HOME="$home/.cache" "$@" "$exe" "$cover" >/dev/null 2>&1 &
  local pid=$!
  sleep 3
  xdotool mousemove --window "$(xdotool search --name 'Welcome to Mivora' | head -1)" 50 50 click 1
  sleep 1.5
  local W; W=$(xdotool search --onlyvisible --name 'Mivora' | head -1)
  xdotool windowactivate --sync "$W" 2>/dev/null || true
  # The sample cover names pictures that are not here: its note is closed first.
  xdotool key Return; sleep 0.5
  xdotool windowactivate --sync "$W" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$W")"
  # Over the cover, in the middle of the window's right part.
  xdotool mousemove --window "$W" $((WIDTH * 3 / 5)) $((HEIGHT / 2))
  sleep 0.3
  sleep 1
  import -window root "$out/view-$name.png"
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  rm -rf "$home"
}

shots=("$@")
[ ${#shots[@]} -gt 0 ] || shots=(100 400 scale2 grid)
for name in "${shots[@]}"; do
  case $name in
    scale2) run scale2 QT_SCALE_FACTOR=2 ;;
    *) run "$name" ;;
  esac
done
