#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what it holds (the program,
# its tag module) and what it declares: the files under /usr, the dependencies found
# from the shared libraries and the plugins Qt loads at run time.
#   deb-package.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/mivora_*.deb)
contents=$(dpkg-deb -c "$deb")
info=$(dpkg-deb -I "$deb")
fail=0
for f in ./usr/bin/mivora ./usr/lib/mivora/mivora-tags.so ./usr/share/applications/mivora.desktop ./usr/share/mime/packages/mivora.xml \
  ./usr/share/metainfo/com.breniksoftware.mivora.metainfo.xml ./usr/share/man/man1/mivora.1.gz \
  ./usr/share/icons/hicolor/scalable/apps/mivora.svg ./usr/share/icons/hicolor/48x48/apps/mivora.png \
  ./usr/share/doc/mivora/manual/index.md; do
  grep -qF " $f" <<<"$contents" || { echo "not in the package: $f"; fail=1; }
done
if grep -vE ' \./usr(/|$)| \./$' <<<"$contents" | grep -q .; then
  echo "outside /usr:"; grep -vE ' \./usr(/|$)| \./$' <<<"$contents"; fail=1
fi
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
for d in libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libqt6svg6 libjpeg62-turbo libtag1v5 zlib1g libc6 qt6-qpa-plugins; do
  grep -qE "(^|, )$d( |,|$)" <<<"$depends" || { echo "Depends lacks $d: $depends"; fail=1; }
done
grep -q '^ Package: mivora$' <<<"$info" || { echo "no package name"; fail=1; }
grep -q '^ Section: graphics$' <<<"$info" || { echo "no section"; fail=1; }
if (( fail )); then echo "$info"; exit 1; fi
echo "package $(basename "$deb") holds the program, its desktop files and its dependencies"
