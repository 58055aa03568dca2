#!/usr/bin/env bash
# Without any display: --version and --help answer, the editor says in one line why it
# cannot start (exit 2), and --help and the manual page list the same options, which are
# those each command's own usage names.
#   no-display.sh MIVORA MANUAL_PAGE
set -uo pipefail
mivora=$1
manpage=$2
bare=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
fail=0
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"${bare[@]}" "$mivora" --version >"$out/version" 2>"$out/err"; rc=$?
if [[ $rc != 0 || $(cat "$out/version") != "mivora "[0-9]* || -s $out/err ]]; then
  echo "--version: exit $rc, out '$(cat "$out/version")', err '$(cat "$out/err")'"; fail=1
fi
"${bare[@]}" "$mivora" --help >"$out/help" 2>"$out/err"; rc=$?
if [[ $rc != 0 || -s $out/err ]] || ! grep -q '^usage: mivora' "$out/help"; then
  echo "--help: exit $rc, err '$(cat "$out/err")'"; fail=1
fi

for args in "" "$out/some.mvf"; do
  # shellcheck disable=SC2086
  "${bare[@]}" HOME="$out" XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" \
    "$mivora" $args >"$out/stdout" 2>"$out/start"; rc=$?
  lines=$(wc -l <"$out/start")
  if [[ $rc != 2 || $lines != 1 ]] || ! grep -q 'no display.*mivora --help' "$out/start"; then
    echo "editor without a display (args '$args'): exit $rc, $lines lines:"; cat "$out/start"; fail=1
  fi
done
# A display that is named but cannot be reached says so too.
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97 HOME="$out" XDG_CONFIG_HOME="$out/config" \
  XDG_DATA_HOME="$out/data" "$mivora" >/dev/null 2>"$out/start"; rc=$?
if [[ $rc != 2 ]] || ! grep -q 'cannot connect to :97' "$out/start" || [[ $(wc -l <"$out/start") != 1 ]]; then
  echo "unreachable display: exit $rc:"; cat "$out/start"; fail=1
fi

# The options of --help and of the manual page: the same set.
opts() { grep -oE '(^|[ [(|,])--[a-z][a-z-]*' | sed -E 's/^[ [(|,]//' | sort -u; }
help_opts=$(opts <"$out/help")
man_opts=$(sed -E 's/\\-/-/g; s/\\f[BIR]//g' "$manpage" | opts)
if [[ $help_opts != "$man_opts" ]]; then
  echo "--help and mivora(1) differ:"; diff <(echo "$help_opts") <(echo "$man_opts"); fail=1
fi
# Each command's own usage (called without arguments) names no option that --help lacks,
# and --help gives each command no option that its usage lacks.
for cmd in --to-json --export-pdf --export-png --check --tracks-from; do
  "${bare[@]}" "$mivora" "$cmd" >/dev/null 2>"$out/usage"
  own=$(grep -E "usage:.*$cmd|^ +mivora $cmd" "$out/usage" | opts)
  for o in $own; do
    grep -qxF -- "$o" <<<"$help_opts" || { echo "$cmd's usage names $o, --help does not"; fail=1; }
  done
  listed=$(sed -n "/^Options of $cmd[,:]/,/^\$/p" "$out/help" | sed 1d | opts)
  for o in $listed; do
    grep -qxF -- "$o" <<<"$own" || { echo "--help gives $cmd the option $o, its usage does not"; fail=1; }
  done
done
if (( fail )); then exit 1; fi
echo "--version, --help and the start without a display behave; --help and mivora(1) agree"
