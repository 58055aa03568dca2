#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Mivora need,
# and only those that are missing. Usage: scripts/install-deps.sh [--dev|--bench]
#   --dev    also installs what the tests, fuzzers, benchmarks and screenshots need.
#   --bench  and the print benchmark's peer program.
set -euo pipefail

runtime=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6 qt6-image-formats-plugins
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  zlib1g-dev libjpeg-dev libpng-dev libtag1-dev libx11-dev
  fonts-liberation fonts-symbola shared-mime-info desktop-file-utils
)
# Tests, fuzzing (clang with libFuzzer), looking at printed pages, SVG drawings (librsvg's
# rsvg-convert, which keeps clip paths, unlike Qt's renderer) and windows, a private
# print queue for the printing tests (CUPS with cups-pdf), and the generator of the EMF
# test picture (libEMF), the validators of the installed desktop files (AppStream) and
# the Debian package's tools (dpkg-shlibdeps).
dev=(
  xvfb xauth xdotool clang libclang-rt-14-dev libemf-dev poppler-utils librsvg2-bin fonts-urw-base35
  cups printer-driver-cups-pdf appstream dpkg-dev
)
# The print benchmark's peer (glabels) and timer (time); only bench/print_job.sh asks.
bench=(glabels time)

wanted=("${runtime[@]}")
case "${1:-}" in
  --dev) wanted+=("${dev[@]}") ;;
  --bench) wanted+=("${dev[@]}" "${bench[@]}") ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
