#!/bin/bash
# A first session as a new user has it, on a private X display: click the welcome
# window away, see that neither TagLib nor Qt's image format plugins were mapped for the
# start, write "Hello" through Insert > Text, save with Ctrl+S through the file
# dialog, and quit with Ctrl+Q. Exit 77 (skipped) where Xvfb or xdotool is missing.
# Usage: xvfb-session.sh <mivora executable>
set -u
exe=$1
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "no $tool here: skipped"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/mivora-session.XXXXXX")
xvfb_pid=
app_pid=
ok=
cleanup() {
    [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    if [ -n "$ok" ] && [ -z "${KEEP:-}" ]; then rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*"
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
        import -display "$DISPLAY" -window root "$work/screen.png" 2>/dev/null \
            && echo "screenshot: $work/screen.png"
    fi
    echo "--- the program's output:"
    cat "$work/app.out" "$work/app.err" 2>/dev/null
    echo "files kept in $work"
    exit 1
}

# Runs the command every 0.1 s until it succeeds, for at most $1 seconds.
# Gives up at once when the program has ended (after one more look: it may have ended
# just as the condition came true).
waitfor() {
    local limit=$(( $1 * 10 )) i
    shift
    for (( i = 0; i < limit; i++ )); do
        "$@" >/dev/null 2>&1 && return 0
        if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then
            "$@" >/dev/null 2>&1
            return
        fi
        sleep 0.1
    done
    return 1
}

# The window's name is exactly $2.
named() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]; }
# The visible window whose name is exactly $1, printed.
visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
shown() { [ -n "$(visible "$1")" ]; }
hidden() { [ -z "$(visible "$1")" ]; }
# The program shows $1 windows (a menu is one of its own).
windows() { [ "$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)" = "$1" ]; }

# The server picks a free display itself and tells its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
waitfor 10 grep -q '^[0-9]' "$work/display" || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=:$(head -1 "$work/display")

# A new user: nothing stored yet, no desktop around.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_STATE_HOME=$work/state XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$work/runtime" && chmod 700 "$work/runtime" && export XDG_RUNTIME_DIR=$work/runtime
unset DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP QT_QPA_PLATFORMTHEME SESSION_MANAGER
export QT_QPA_PLATFORM=xcb

QT_QPA_PLATFORM=xcb "$exe" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

echo "welcome window"
waitfor 15 shown "Welcome to Mivora" || fail "no welcome window"
welcome=$(visible "Welcome to Mivora")
xdotool mousemove --window "$welcome" 40 40 click 1
# Off every window, so that no tooltip comes up as a window of its own.
xdotool mousemove 0 0
waitfor 10 hidden "Welcome to Mivora" || fail "the welcome window stayed after a click"

echo "main window"
waitfor 10 shown "Mivora" || fail "no main window"
main=$(visible "Mivora")
xdotool windowfocus --sync "$main" || fail "the main window took no focus"

echo "nothing of what only some commands need is mapped yet"
maps=$(cat "/proc/$app_pid/maps")
if grep -q '/imageformats/' <<<"$maps"; then fail "Qt's image format plugins were mapped at start"; fi
if grep -q '/libtag\.so' <<<"$maps"; then fail "TagLib was mapped at start"; fi

echo "Insert > Text, Hello"
xdotool key --clearmodifiers alt+i
waitfor 10 windows 2 || fail "Alt+I opened no menu"
xdotool key --clearmodifiers t
waitfor 10 windows 1 || fail "T left the menu open"
xdotool type --delay 40 Hello
xdotool key Return
waitfor 10 named "$main" "Mivora*" || fail "typing made no change (title: $(xdotool getwindowname "$main"))"

echo "Ctrl+S, the file dialog"
file=$work/home/hello.mvf
xdotool key --clearmodifiers ctrl+s
waitfor 10 shown "Save As" || fail "no Save As dialog"
dialog=$(visible "Save As")
xdotool windowfocus --sync "$dialog" || fail "the dialog took no focus"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$file"
xdotool key Return
waitfor 10 test -s "$file" || fail "no file written at $file"
waitfor 10 hidden "Save As" || fail "the dialog stayed open"
waitfor 10 named "$main" "Mivora - hello.mvf" \
    || fail "wrong title after saving: $(xdotool getwindowname "$main")"

echo "the saved cover"
QT_QPA_PLATFORM=offscreen "$exe" --to-json "$file" >"$work/cover.json" 2>"$work/json.err" \
    || { cat "$work/json.err"; fail "--to-json failed"; }
# One text, in slot 0, saying Hello (one element a line in the JSON).
[ "$(grep -c '"slot": ' "$work/cover.json")" = 1 ] \
    && grep -q '{"slot": 0, "Text": "Hello",' "$work/cover.json" \
    || fail "not one text Hello in slot 0: $(head -c 600 "$work/cover.json")"

echo "Ctrl+Q"
xdotool windowfocus --sync "$main" || fail "the main window took no focus again"
xdotool key --clearmodifiers ctrl+q
waitfor 10 bash -c "! kill -0 $app_pid" || fail "the program did not end after Ctrl+Q"
wait "$app_pid"
status=$?
app_pid=
[ $status -eq 0 ] || fail "the program ended with status $status"
ok=1
echo "session passed"
