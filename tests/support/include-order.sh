#!/usr/bin/env bash
# Fails on every quoted include of src/, tests/ or fuzz/ that points against the
# dependency order: a folder may include itself and the folders of the levels below it.
#   include-order.sh SOURCE_DIR "common document ui,pictures,model elements,styles ..."
# The tests' shared runner (tests/support) may use the lowest level only; a fuzz target
# fuzz/<folder>_<name>.cpp counts as its folder's.
set -euo pipefail
root=$1
read -r -a levels <<<"$2"

declare -A level
for i in "${!levels[@]}"; do
  IFS=, read -r -a members <<<"${levels[$i]}"
  for m in "${members[@]}"; do level[$m]=$i; done
done
lowest=${levels[0]%%,*}

bad=0
cd "$root"
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  target=$(sed -E 's/^[^"]*"([^"]*)".*$/\1/' <<<"${rest#*:}")
  used=${target%%/*}
  case $file in
    src/*|tests/*) owner=${file#*/}; owner=${owner%%/*} ;;
    fuzz/*) owner=${file#fuzz/}; owner=${owner%%_*} ;;
  esac
  [[ $owner == fixtures ]] && continue
  [[ $owner == support ]] && owner=$lowest
  if [[ -z ${level[$owner]+x} ]]; then
    echo "$file:$line: folder '$owner' is not in the dependency order"
    bad=$((bad + 1))
  elif [[ -z ${level[$used]+x} ]]; then
    echo "$file:$line: includes $target, but '$used' is not a folder of the dependency order"
    bad=$((bad + 1))
  elif [[ $used != "$owner" ]] && (( level[$used] >= level[$owner] )); then
    echo "$file:$line: $owner may not include $target ($used is not below $owner)"
    bad=$((bad + 1))
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' src tests fuzz || true)

if (( bad )); then
  echo "$bad include(s) against the order: ${levels[*]}"
  exit 1
fi
echo "every include follows the order: ${levels[*]}"
