#!/bin/bash
# Kills the program with SIGKILL right after an edit, starts it again and checks that
# the edit is offered, taken as changed, and gone from the state folder afterwards.
set -euo pipefail
exe=$1
work=$(mktemp -d)
trap 'kill -9 $pid 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache QT_QPA_PLATFORM=offscreen
mkdir -p "$work/runtime" && chmod 700 "$work/runtime" && export XDG_RUNTIME_DIR=$work/runtime
text="Edit before the crash"

MIVORA_TEST_SESSION="edit:$text" "$exe" >"$work/first.out" 2>"$work/first.err" &
pid=$!
for _ in $(seq 100); do
    grep -q edited "$work/first.out" && break
    sleep 0.1
done
grep -q edited "$work/first.out" || { echo "first run made no edit"; cat "$work/first.err"; exit 1; }
ls "$XDG_STATE_HOME"/Mivora/recovery-"$pid"-*.mvr >/dev/null
kill -9 "$pid"
wait "$pid" 2>/dev/null || true

MIVORA_TEST_SESSION=recover timeout 60 "$exe" >"$work/second.out" 2>"$work/second.err" \
    || { echo "second run failed"; cat "$work/second.err"; exit 1; }
head -1 "$work/second.out" | grep -q "^changed ask: Mivora was not closed properly" \
    || { echo "no offer taken as changed:"; cat "$work/second.out"; exit 1; }
grep -q "\"$text\"" "$work/second.out" || { echo "the edit is not back:"; cat "$work/second.out"; exit 1; }
# Taken, so neither the old file nor (after a clean exit) a new one is left.
if ls "$XDG_STATE_HOME"/Mivora/recovery-"$pid"-*.mvr 2>/dev/null; then
    echo "the recovered file was not removed"; exit 1
fi
echo "recovered after SIGKILL"
