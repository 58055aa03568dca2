#!/usr/bin/env bash
# Builds every libFuzzer target of fuzz/ (clang, sanitizers) and runs each for N seconds
# (first argument, default 60) on a temporary copy of its seed corpus fuzz/corpus/<name>/,
# or only the targets named by further arguments (shell patterns: "document_*"),
# several at once, up to the number of cores. Fails when any target finds a crash, a
# leak, a timeout or runs out of memory, and prints the reproducer's path.
#   MIVORA_FUZZ_BUILD_DIR  build folder (default build-fuzz)
#   MIVORA_JOBS            build jobs and parallel runs (default: number of cores)
#   MIVORA_FUZZ_RSS_MB     memory limit of one run (default 2048)
set -euo pipefail

# Everything in one function: bash reads it whole before it runs, so editing this file
# during a long run cannot change what the run does.
main() {
  here=$(cd "$(dirname "$0")/.." && pwd)
  seconds=${1:-60}
  build=${MIVORA_FUZZ_BUILD_DIR:-$here/build-fuzz}
  jobs=${MIVORA_JOBS:-$(nproc)}
  rss_mb=${MIVORA_FUZZ_RSS_MB:-2048}

  if ! [[ "$seconds" =~ ^[0-9]+$ ]] || (( seconds < 1 )); then
    echo "usage: $0 [seconds per target] [target pattern...]" >&2
    exit 2
  fi

  shift || true
  local patterns=("$@")
  targets=()
  for src in "$here"/fuzz/*.cpp; do
    [[ -e "$src" ]] || continue
    local name
    name=$(basename "$src" .cpp)
    if (( ${#patterns[@]} > 0 )); then
      local wanted=0 p
      for p in "${patterns[@]}"; do
        # shellcheck disable=SC2053 # the pattern is meant to match
        [[ "$name" == ${p#fuzz_} ]] && wanted=1
      done
      (( wanted )) || continue
    fi
    targets+=("fuzz_$name")
  done
  if (( ${#targets[@]} == 0 )); then
    echo "fuzz.sh: no fuzz targets under fuzz/${1:+ match $*}" >&2
    exit 1
  fi

  generator=()
  if [[ ! -f "$build/CMakeCache.txt" ]] && command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
  fi
  # Configured every time: cheap, and it sees fuzz targets added since the last run.
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVORA_FUZZ=ON -DMIVORA_BENCH=OFF >/dev/null
  cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"

  work=$(mktemp -d "${TMPDIR:-/tmp}/mivora-fuzz.XXXXXX")
  run_one() {
    local target=$1 name=${1#fuzz_}
    local dir="$work/$name"
    mkdir -p "$dir/corpus" "$dir/artifacts"
    if [[ -d "$here/fuzz/corpus/$name" ]]; then
      cp -R "$here/fuzz/corpus/$name/." "$dir/corpus/"
    fi
    # Per-input limits: a hang or a memory blow-up counts as a finding.
    "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb="$rss_mb" \
      -artifact_prefix="$dir/artifacts/" -print_final_stats=1 "$dir/corpus" \
      >"$dir/log" 2>&1 || true
  }

  running=0
  for t in "${targets[@]}"; do
    run_one "$t" &
    running=$((running + 1))
    if (( running >= jobs )); then
      wait -n || true
      running=$((running - 1))
    fi
  done
  wait

  failed=0
  for t in "${targets[@]}"; do
    name=${t#fuzz_}
    dir="$work/$name"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$' || true)
    found=$(find "$dir/artifacts" -type f | sort)
    if [[ -n "$found" ]]; then
      failed=1
      echo "FAIL $t: finding(s) after ${runs:-?} runs; reproduce with $build/$t FILE"
      echo "$found" | sed 's/^/  /'
      grep -m3 -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|check failed|terminate called|qFatal' "$dir/log" | sed 's/^/  /' || true
      # The first frames of the report, and a small input itself, so that a finding on a
      # machine that is gone (CI) can still be reproduced from its printout.
      grep -m12 -E '^ *#[0-9]+ 0x' "$dir/log" | sed 's/^/  /' || true
      local f
      while IFS= read -r f; do
        if (( $(stat -c %s "$f") <= 8192 )); then
          echo "  input $(basename "$f") as base64:"
          base64 -w 100 "$f" | sed 's/^/    /'
        fi
      done <<<"$found"
      echo "  log: $dir/log"
    elif [[ -z "$runs" ]]; then
      failed=1
      echo "FAIL $t: did not run to the end; log: $dir/log"
      tail -n 5 "$dir/log" | sed 's/^/  /'
    else
      echo "ok   $t: $runs runs in ${seconds}s"
    fi
  done

  if (( failed )); then
    echo "fuzz.sh: findings kept in $work" >&2
    exit 1
  fi
  rm -rf "$work"
}

main "$@"
