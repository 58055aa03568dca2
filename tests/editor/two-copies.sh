#!/bin/bash
# Copies elements in one running program and pastes them in another, both on one X
# display (a private Xvfb). Exit 77 (skipped) where no display can be started.
# Usage: two-copies.sh <test_editor executable>
set -u
exe=$1
if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
    echo "no Xvfb here: skipped"
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export MIVORA_CLIPBOARD_DIR=$dir MIVORA_TEST_CLASS=TestClipboardAcrossProcesses
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    export QT_QPA_PLATFORM=xcb
    MIVORA_CLIPBOARD_ROLE=copy "$1" > "$MIVORA_CLIPBOARD_DIR/copy.log" 2>&1 &
    copier=$!
    for _ in $(seq 200); do
        [ -e "$MIVORA_CLIPBOARD_DIR/copied" ] && break
        kill -0 $copier 2>/dev/null || break
        sleep 0.1
    done
    MIVORA_CLIPBOARD_ROLE=paste "$1"
    pasted=$?
    touch "$MIVORA_CLIPBOARD_DIR/pasted"
    wait $copier
    copied=$?
    echo "--- the copying program:"
    cat "$MIVORA_CLIPBOARD_DIR/copy.log"
    [ $pasted -eq 0 ] && [ $copied -eq 0 ]
' two-copies "$exe"
status=$?
exit $status
