#!/usr/bin/env bash
# GeographicLib for the arm64 cross build, without installing it: its arm64 Debian packages (the
# library and its -dev files) are downloaded and unpacked into FOLDER (usr/include, usr/lib/
# aarch64-linux-gnu), with the library package's control files (its shlibs and symbols, for the
# .deb's dependencies) in FOLDER/DEBIAN. So the amd64 and arm64 -dev packages, which cannot be
# installed side by side, need not be. Exit status 0 when FOLDER holds the library, 1 with the
# reason when it cannot be had; the cross build then goes without WGS84.
# Usage: scripts/extract-arm64-geographiclib.sh FOLDER
set -u
folder=${1:?usage: extract-arm64-geographiclib.sh FOLDER}
why() { echo "extract-arm64-geographiclib: $*"; exit 1; }
library=usr/lib/aarch64-linux-gnu/libGeographicLib.so
[ -e "$folder/$library" ] && [ -e "$folder/usr/include/GeographicLib/Geodesic.hpp" ] &&
  [ -e "$folder/DEBIAN/shlibs" ] && exit 0
command -v apt-get >/dev/null 2>&1 && command -v dpkg-deb >/dev/null 2>&1 || why "not a Debian system"
dpkg --print-foreign-architectures | grep -qx arm64 || why "the arm64 architecture is not added (scripts/install-arm64-deps.sh)"

# The library package's name carries its soname's version: the one the -dev package depends on.
dev=libgeographiclib-dev:arm64
runtime=$(apt-cache depends "$dev" 2>/dev/null | awk '/Depends: libgeographiclib[0-9]+/ { sub(/:arm64$/, "", $2); print $2; exit }')
[ -n "$runtime" ] || why "apt knows no $dev (apt-get update?)"
download=$(mktemp -d)
trap 'rm -rf "$download"' EXIT
# apt downloads as its own user where it can; the folder is that user's to write.
chmod 777 "$download"
(cd "$download" && apt-get download -qq "$dev" "$runtime:arm64") >"$download/apt.log" 2>&1 \
  || why "apt-get download failed: $(tail -1 "$download/apt.log")"
rm -rf "$folder"
mkdir -p "$folder/DEBIAN"
for deb in "$download"/*.deb; do
  dpkg-deb -x "$deb" "$folder" || why "cannot unpack $deb"
done
dpkg-deb -e "$download/${runtime}"_*.deb "$download/control" || why "cannot read the control files of $runtime"
cp "$download/control/shlibs" "$folder/DEBIAN/" || why "$runtime has no shlibs file"
[ -f "$download/control/symbols" ] && cp "$download/control/symbols" "$folder/DEBIAN/"
[ -e "$folder/$library" ] || why "the packages hold no $library"
echo "extract-arm64-geographiclib: $dev and $runtime unpacked into $folder"
