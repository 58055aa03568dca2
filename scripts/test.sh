#!/usr/bin/env bash
# Installs what is missing, builds Mivora and runs every test (CTest, offscreen).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${MIVORA_BUILD_DIR:-$here/build}
"$here/scripts/install-deps.sh" --dev
"$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "${MIVORA_JOBS:-$(nproc)}"
