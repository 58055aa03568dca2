#!/usr/bin/env bash
# Installs what is missing, builds Mivora and starts it (arguments go to the program).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" >/dev/null
exec "${MIVORA_BUILD_DIR:-$here/build}/mivora" "$@"
