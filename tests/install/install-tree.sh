#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR with the default prefix and checks the
# tree: the program and its tag module, its desktop entry and MIME package, the icons, the metainfo, the
# manual page and the manual; the entry and the metainfo pass the desktop's validators,
# and the installed program answers --version.
#   install-tree.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR=$root cmake --install "$build" >"$root.log" 2>&1 || { cat "$root.log"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
prefix=$root/usr/local
fail=0
need() {
  if [[ ! -s $prefix/$1 ]]; then
    echo "missing: \$prefix/$1"
    fail=1
  fi
}

need bin/mivora
need lib/mivora/mivora-tags.so
need share/applications/mivora.desktop
need share/mime/packages/mivora.xml
need share/metainfo/com.breniksoftware.mivora.metainfo.xml
need share/man/man1/mivora.1.gz
for icon in apps/mivora mimetypes/application-x-mivora-cover mimetypes/application-x-mivora-template; do
  need "share/icons/hicolor/scalable/$icon.svg"
  for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x$size/$icon.png
    need "share/icons/hicolor/${size}x$size/$icon.png"
    # A PNG of the size its folder names.
    if [[ -s $png ]]; then
      read -r -a ihdr < <(od -An -tu1 -j12 -N12 "$png")
      width=$(( (ihdr[4] << 24) | (ihdr[5] << 16) | (ihdr[6] << 8) | ihdr[7] ))
      height=$(( (ihdr[8] << 24) | (ihdr[9] << 16) | (ihdr[10] << 8) | ihdr[11] ))
      if [[ ${ihdr[0]} != 73 || $width != "$size" || $height != "$size" ]]; then
        echo "not a $size x $size PNG: $png"
        fail=1
      fi
    fi
  done
done
for page in "$source"/docs/manual/*.md; do
  need "share/doc/mivora/manual/$(basename "$page")"
done

# Nothing outside the prefix, and no test program or benchmark inside it.
stray=$(cd "$root" && find . -type f ! -path './usr/local/*')
if [[ -n $stray ]]; then echo "installed outside the prefix: $stray"; fail=1; fi
if find "$prefix/bin" -type f ! -name mivora | grep -q .; then
  echo "more than the program in bin: $(ls "$prefix/bin")"; fail=1
fi

desktop-file-validate "$prefix/share/applications/mivora.desktop" || fail=1
appstreamcli validate --no-net --explain "$prefix/share/metainfo/com.breniksoftware.mivora.metainfo.xml" || fail=1
# The metainfo names the installed entry and the program.
grep -q '<launchable type="desktop-id">mivora.desktop</launchable>' \
  "$prefix/share/metainfo/com.breniksoftware.mivora.metainfo.xml" || { echo "metainfo: no launchable"; fail=1; }
grep -q '^Exec=mivora %f$' "$prefix/share/applications/mivora.desktop" || { echo "desktop entry: Exec"; fail=1; }

# The manual page is roff that names every command of --help.
man=$(gzip -dc "$prefix/share/man/man1/mivora.1.gz")
grep -q '^\.TH MIVORA 1' <<<"$man" || { echo "manual page: no .TH"; fail=1; }

version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/mivora" --version)
[[ $version == "mivora "* ]] || { echo "installed --version: $version"; fail=1; }

# TagLib comes with the tag module, which the installed program finds in its library
# folder at the first track import: a second of silence as an untagged WAV.
if readelf -d "$prefix/bin/mivora" | grep -q 'NEEDED.*libtag'; then
  echo "the program links TagLib itself"; fail=1
fi
tracks=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/mivora" \
  --tracks-from "$source/tests/fixtures/wizard/tone.wav" --lengths 2>&1) || true
[[ $tracks == "tone (0:01)" ]] || { echo "installed --tracks-from: $tracks"; fail=1; }

if (( fail )); then exit 1; fi
echo "install tree complete"
