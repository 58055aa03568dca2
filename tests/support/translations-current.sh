#!/bin/bash
# translations-current.sh LUPDATE SOURCE_LIST TS...
# Runs lupdate over the sources into a copy of each .ts file and fails when the copy
# differs: a text of the sources not in the file, or an entry whose text is gone.
set -u
lupdate=$1 list=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$@"; do
    copy=$work/$(basename "$ts")
    cp "$ts" "$copy"
    if ! "$lupdate" -silent -no-obsolete -locations none "@$list" -ts "$copy" >"$work/log" 2>&1; then
        head -c 4000 "$work/log"
        echo "lupdate failed for $ts"
        status=1
        continue
    fi
    if ! diff -u "$ts" "$copy" >"$work/diff"; then
        head -c 8000 "$work/diff"
        echo "$ts is not what lupdate makes of the sources: run the target update_translations and translate the new entries"
        status=1
    fi
done
exit $status
