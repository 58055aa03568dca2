#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UBSan (-DMIVORA_SANITIZE=ON)
# into build-san/ (or $MIVORA_SAN_BUILD_DIR) and runs the CTest suite there. Any report
# fails its test: UBSan stops at the first one, LeakSanitizer fails the program at exit,
# with only the third-party leaks of tests/support/lsan.supp suppressed (the CTest
# entries carry both settings).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${MIVORA_SAN_BUILD_DIR:-$here/build-san}
jobs=${MIVORA_JOBS:-$(nproc)}
generator=()
if [[ ! -f "$build/CMakeCache.txt" ]] && command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
# Configured every time, so an old cache without the sanitizers cannot slip through.
cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMIVORA_SANITIZE=ON -DMIVORA_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
