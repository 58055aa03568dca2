#!/usr/bin/env bash
# Memory at rest: the program started as a new user starts it, on a private X server
# (Xvfb), the welcome window clicked away, then measured 2.5 s later from
# /proc/PID/smaps_rollup, with the largest mappings by resident size. The same window is
# then measured with what the program maps only on demand mapped at start (LD_PRELOAD of
# the print system's library, which brings in TLS, Kerberos and service discovery, of
# TagLib and of Qt's image format plugins with their libraries): the window as it would
# be if nothing were loaded on demand. Given a second build folder (main's before a
# change, say), that build's window is measured too; the runs alternate.
#   resident  every page the process has in memory (Rss)
#   private   its own pages: anonymous and written ones (Private_Dirty); unlike
#             Private_Clean it does not grow when no other process maps the same library
#   shared    the clean and dirty pages other processes map too; it moves with what
#             else runs (Shared_Clean + Shared_Dirty)
#
#   bench/memory_at_rest.sh [BUILD_DIR] [OTHER_BUILD_DIR]   (RUNS=3; needs Xvfb, xdotool)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
other=${2:-}
exe=$build/mivora
runs=${RUNS:-3}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is needed"; exit 1; }
done
# What only some commands need (docs/ARCHITECTURE.md, "Memory at rest").
on_demand=
for lib in libcups.so.2 libtag.so.1; do
  path=$(ldconfig -p | awk -v l="$lib" '$1 == l {print $NF; exit}')
  [[ -n $path ]] && on_demand+=" $path"
done
plugins=$(qtpaths6 --plugin-dir 2>/dev/null || true)
for plugin in "$plugins"/imageformats/*.so; do
  [[ -f $plugin ]] && on_demand+=" $plugin"
done
# Those files and what they bring in that the program itself does not link: a window's
# resident size without these mappings is the floor, what it would hold if nothing
# loaded only on demand were mapped.
libs_of() { ldd "$1" 2>/dev/null | awk '$3 ~ /^\// {print $3}' | xargs -r readlink -f; }
own=$(libs_of "$exe" | sort -u)
demand_set=$(for f in $on_demand; do readlink -f "$f"; libs_of "$f"; done | sort -u | comm -23 - <(echo "$own"))

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do grep -q '^[0-9]' "$work/display" && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
unset DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP QT_QPA_PLATFORMTHEME SESSION_MANAGER
export QT_QPA_PLATFORM=xcb

kb() { awk -v k="$1:" '$1 == k {s += $2} END {print s + 0}' "$2"; }
measure() { # label, preload, executable: one start, kept as one line of results
  local label=$1 preload=$2 exe=$3
  rm -rf "$work/home" && mkdir -p "$work/home/rt" && chmod 700 "$work/home/rt"
  HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data \
    XDG_STATE_HOME=$work/home/state XDG_CACHE_HOME=$work/home/cache XDG_RUNTIME_DIR=$work/home/rt \
    LD_PRELOAD=${preload# } "$exe" >/dev/null 2>"$work/err-$label" &
  app_pid=$!
  local w=
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name '^Welcome to Mivora$' 2>/dev/null | head -1) && [[ -n $w ]] && break
    sleep 0.1
  done
  [[ -n $w ]] || { echo "$label: no welcome window"; cat "$work/err-$label"; return 1; }
  sleep 0.5
  xdotool mousemove --window "$w" 50 50 click 1
  sleep 2.5
  cp "/proc/$app_pid/smaps_rollup" "$work/rollup"
  cp "/proc/$app_pid/smaps" "$work/smaps-$label"
  kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=
  local rss priv shared
  rss=$(kb Rss "$work/rollup")
  priv=$(kb Private_Dirty "$work/rollup")
  shared=$(( $(kb Shared_Clean "$work/rollup") + $(kb Shared_Dirty "$work/rollup") ))
  local floor
  floor=$(awk 'NR == FNR {demand[$0] = 1; next}
      /^[0-9a-f]+-[0-9a-f]+ / {name = (NF >= 6 ? $6 : "")}
      $1 == "Rss:" {all += $2; if (name in demand) off += $2}
      END {print all - off}' <(echo "$demand_set") "$work/smaps-$label")
  echo "$label $rss $priv $shared $floor" >> "$work/results"
}
for _ in $(seq "$runs"); do
  measure on-demand "" "$exe"
  measure all-at-start "$on_demand" "$exe"
  [[ -n $other ]] && measure other "" "$other/mivora"
done
labels="on-demand all-at-start"
[[ -n $other ]] && labels+=" other"
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
echo "2.5 s after the welcome click, median of $runs, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
names=
for f in $on_demand; do names+=" ${f##*/}"; done
echo "mapped at start in all-at-start:${names:- nothing}" | fold -s -w 100
for label in $labels; do
  rss=$(awk -v l=$label '$1 == l {print $2}' "$work/results" | median)
  priv=$(awk -v l=$label '$1 == l {print $3}' "$work/results" | median)
  shared=$(awk -v l=$label '$1 == l {print $4}' "$work/results" | median)
  floor=$(awk -v l=$label '$1 == l {print $5}' "$work/results" | median)
  printf '  %-13s resident %5.1f MB (floor %5.1f MB)  private %4.1f MB  shared %5.1f MB\n' "$label" \
    "$(echo "$rss / 1024" | bc -l)" "$(echo "$floor / 1024" | bc -l)" "$(echo "$priv / 1024" | bc -l)" \
    "$(echo "$shared / 1024" | bc -l)"
done
echo "  goal: resident <= 40 MB, private <= 8 MB; floor: resident without the mappings of what"
echo "  is loaded only on demand ($(wc -w <<<"$demand_set") files)"
echo "  the largest mappings by resident size, on demand (MB):"
awk '/^[0-9a-f]+-[0-9a-f]+ / {name = (NF >= 6 ? $6 : "[anonymous]")} $1 == "Rss:" {rss[name] += $2}
     END {for (n in rss) printf "%8.1f  %s\n", rss[n] / 1024, n}' "$work/smaps-on-demand" | sort -rn | head -15
