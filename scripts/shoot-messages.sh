#!/usr/bin/env bash
# Shows the messages about files that could not be kept whole as a user reads them,
# through the real window on an X server (normally Xvfb), and saves them to docs/images/:
#   message-disk-full.png        Ctrl+S onto a full file system (as root: a 64 KiB tmpfs)
#   message-long-text.png        opening a cover file with a caption of 100,000 characters
#   message-recovery-aside.png   the start after a run left a damaged recovery file
# Run under:
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/shoot-messages.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${MIVORA_EXE:-$here/build/mivora}
out=${MIVORA_SHOTS:-$here/docs/images}
mkdir -p "$out"
work=$(mktemp -d /tmp/covers.XXXXXX)
pid=
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  mountpoint -q "$work/full" 2>/dev/null && umount "$work/full"
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb

# A private home for each run, so that nothing of one is seen by the next.
start() { # name, arguments...
  local name=$1
  shift
  export HOME=$work/$name XDG_CONFIG_HOME=$work/$name/config XDG_DATA_HOME=$work/$name/data
  export XDG_STATE_HOME=$work/$name/state XDG_CACHE_HOME=$work/$name/cache
  mkdir -p "$HOME" "$XDG_STATE_HOME/Mivora"
  "$exe" "$@" >/dev/null 2>&1 &
  pid=$!
  sleep 3
  xdotool mousemove --window "$(xdotool search --onlyvisible --name 'Welcome to Mivora' | head -1)" 40 40 click 1
  xdotool mousemove 0 0
  sleep 1.5
}
# The smallest window the program shows: the message over the main window.
message() {
  local id best= area best_area=
  for id in $(xdotool search --onlyvisible --pid "$pid"); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    area=$((WIDTH * HEIGHT))
    if [[ -z "$best_area" || $area -lt $best_area ]]; then best=$id best_area=$area; fi
  done
  echo "$best"
}
shot() { # file
  import -window "$(message)" "$work/shot.png"
  convert "$work/shot.png" +repage -strip "$out/$1"
  echo "wrote $out/$1"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

# A caption of 100,000 characters, after the record's stream as the file format keeps it.
python3 - "$here/tests/fixtures/document/sample.mvf" "$work/long-caption.mvf" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
inflate = zlib.decompressobj()
record = bytearray(inflate.decompress(data))
stream = data[:len(data) - len(inflate.unused_data)]
text = 100 * 364  # the text of text slot 100, on the back cover
caption = ('Track %d. ' % 1) * 10000
record[text] = 255
record[text + 1:text + 256] = caption[:255].encode('cp1252')
stream = zlib.compress(bytes(record), 1)
whole = caption.encode()
payload = struct.pack('<II', 1, text) + bytes([255]) + bytes(record[text + 1:text + 256]) \
    + struct.pack('<I', len(whole)) + whole
part = b'MivoraXS' + struct.pack('<HII', 1, len(payload), zlib.crc32(payload)) + payload
open(sys.argv[2], 'wb').write(stream + part)
PY
start long "$work/long-caption.mvf"
shot message-long-text.png

# A recovery file whose cover part is damaged.
mkdir -p "$work/aside/state/Mivora"
printf 'MivoraRecovery 1\n{"file":"","time":"2026-12-31T23:59:00.000Z"}\nthis is no zlib stream' \
  >"$work/aside/state/Mivora/recovery-4242-1767225540000.mvr"
start aside
shot message-recovery-aside.png

# Ctrl+S of a changed cover on a full file system.
if [[ $(id -u) -eq 0 ]] && mkdir -p "$work/full" && mount -t tmpfs -o size=64k tmpfs "$work/full"; then
  # The sample's texts without its pictures, which are not on this machine.
  QT_QPA_PLATFORM=offscreen "$exe" --to-json "$here/tests/fixtures/document/sample.mvf" \
    | python3 -c 'import json, sys; d = json.load(sys.stdin); d["images"] = []; print(json.dumps(d))' >"$work/album.json"
  QT_QPA_PLATFORM=offscreen "$exe" --from-json "$work/album.json" "$work/full/album.mvf"
  dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null || true
  start disk "$work/full/album.mvf"
  main=$(xdotool search --onlyvisible --name '^Mivora - album.mvf$' | head -1)
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers alt+i
  sleep 0.5
  xdotool key --clearmodifiers t
  sleep 0.5
  xdotool type --delay 40 "Bonus"
  xdotool key Return
  sleep 0.5
  xdotool key --clearmodifiers ctrl+s
  sleep 1.5
  shot message-disk-full.png
else
  echo "skipped message-disk-full.png: mounting a small tmpfs needs root" >&2
fi
