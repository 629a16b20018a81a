#!/usr/bin/env bash
# An install with --prefix, moved elsewhere whole: bin/brelix runs, the executable and its
# modules are in lib/brelix, its data in share/brelix, and brelix calc --city, brelix map, the
# callsigns (from the country file of the data folder where the system has none) and the Menu's
# F11 find them there.
# The Debian package made by cpack: the executable with its modules, its city file, the map's
# coastlines and the country file in /usr/share/brelix (found there also when the package is
# unpacked elsewhere), the command on the path, the compressed manual page, the desktop entry and
# its icon, the completion for bash and zsh, the licence, the copyright file and the changelog,
# BRELIX_PACKAGE_CONTACT as the maintainer and a Debian revision, the libraries it needs declared
# (SDL2, cairo and libpng, which only the window, the map and the screenshot need, as a
# Recommends) and the map's fonts; and lintian, pedantic, has nothing to say of it.
# Exit status 77 (a skip) only when the Debian packaging tools cannot be had (after the install).
# The packaged brelix calc (run through the emulator of a cross build) offers --ellipsoid wgs84
# exactly where the build has GeographicLib, the arm64 one unpacked into its build folder too,
# and answers with it.
# Usage: package_test.sh BUILD_DIRECTORY [TARGET_PROCESSOR [HAVE_WGS84: ON or OFF [EMULATOR...]]]
set -u
build=$1
processor=${2:-}
wgs84=${3:-OFF}
shift $(($# < 3 ? $# : 3))
emulator=("$@")
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree of its own, which the data follow when it moves: its executable (run through the
# emulator of a cross build) finds them from its own path.
data_files="CITYDATA.TXT coastlines.bin cty.dat cty.csv"
# installed_tree_works NAME ROOT PROGRAM_FOLDER DATA_FOLDER: the tree's brelix finds its data.
installed_tree_works() {
  local name=$1 root=$2 program=$2/$3 data=$2/$4 file run
  for file in $data_files; do
    [ -f "$data/$file" ] || fail "$name: no $4/$file"
    [ -e "$program/$file" ] && fail "$name: $file in $3 as well as in $4"
  done
  run=("${emulator[@]}" "$program/brelix")
  "${run[@]}" calc --city Tokyo W1AW >"$work/calc.txt" 2>&1 ||
    fail "$name: brelix calc --city failed: $(cat "$work/calc.txt")"
  grep -q "^Station A Maidenhead    PM95UP" "$work/calc.txt" ||
    fail "$name: brelix calc --city Tokyo gave another place: $(cat "$work/calc.txt")"
  grep -q "^Station B callsign.. W1AW (United States of America)" "$work/calc.txt" ||
    fail "$name: brelix calc did not place W1AW: $(cat "$work/calc.txt")"
  (cd "$work" && "${run[@]}" map JO62QM --city Tokyo --size 256 -o "$work/map.png")     >"$work/map.txt" 2>&1 || fail "$name: brelix map failed: $(cat "$work/map.txt")"
  [ "$(head -c 4 "$work/map.png" | od -An -c | tr -d ' ')" = "211PNG" ] ||
    fail "$name: brelix map wrote no PNG"
  # F11 and two rows down: Abidjan, the first place of the list, as station A.
  rm -f "$work/screen.txt"
  printf '<F11><Down><Down><Enter>' |
    (cd "$work" && "${run[@]}" --headless --screen "$work/screen.txt") >"$work/menu.txt" 2>&1 ||
    fail "$name: brelix --headless failed: $(cat "$work/menu.txt")"
  grep -q "Station A Abidjan" "$work/screen.txt" ||
    fail "$name: F11 picked no city: $(grep -E 'Station A|cities' "$work/screen.txt")"
}
cmake --install "$build" --prefix "$work/installed" >"$work/install.log" 2>&1 ||
  { tail -20 "$work/install.log"; fail "cmake --install failed"; }
mv "$work/installed" "$work/moved"
[ -x "$work/moved/bin/brelix" ] || fail "the install has no bin/brelix"
installed_tree_works "the moved install" "$work/moved" lib/brelix share/brelix
# The link on the path works from anywhere.
(cd / && "${emulator[@]}" "$work/moved/bin/brelix" --version) >/dev/null 2>&1 ||
  fail "the moved install's bin/brelix does not run"

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (dpkg-dev, lintian; scripts/install-deps.sh test)"
done

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
  || { tail -20 "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no .deb"

# The package's architecture is the target's, also when cross-built.
case $processor in
  x86_64) expected_architecture=amd64 ;;
  aarch64) expected_architecture=arm64 ;;
  *) expected_architecture="" ;;
esac
architecture=$(dpkg-deb -f "$deb" Architecture)
[ -z "$expected_architecture" ] || [ "$architecture" = "$expected_architecture" ] \
  || fail "the package is for $architecture, the executable for $expected_architecture"

depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -q libncursesw || fail "the package does not depend on libncursesw: $depends"
echo "$depends" | grep -q fonts-dejavu-core ||
  fail "the package does not depend on the map's fonts, fonts-dejavu-core: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
for library in libsdl2 libcairo2 libpng; do
  echo "$depends" | grep -q "$library" && fail "the package depends on $library, which only a module that draws needs: $depends"
  echo "$recommends" | grep -q "$library" || fail "the package does not recommend $library: $recommends"
done
# The rotator's module, where this build has hamlib: hamlib recommended, not depended on.
if [ -e "$build/brelix-rotator.so" ]; then
  echo "$depends" | grep -q libhamlib && fail "the package depends on hamlib, which only the rotator's module needs: $depends"
  echo "$recommends" | grep -q libhamlib || fail "the package does not recommend hamlib: $recommends"
  dpkg-deb -c "$deb" | grep -q " ./usr/lib/brelix/brelix-rotator.so\( \|$\)" || fail "the package lacks brelix-rotator.so"
fi
echo "$recommends" | grep -q hamradio-files \
  || fail "the package does not recommend hamradio-files (the country file): $recommends"
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/brelix ./usr/lib/brelix/brelix ./usr/share/brelix/CITYDATA.TXT \
            ./usr/lib/brelix/brelix-window.so ./usr/lib/brelix/brelix-terminal.so \
            ./usr/lib/brelix/brelix-map.so ./usr/lib/brelix/brelix-screenshot.so \
            ./usr/share/brelix/coastlines.bin ./usr/share/doc/brelix/README.coastlines \
            ./usr/share/brelix/cty.dat ./usr/share/brelix/cty.csv ./usr/share/doc/brelix/README.country \
            ./usr/share/man/man1/brelix.1.gz ./usr/share/applications/brelix.desktop \
            ./usr/share/icons/hicolor/scalable/apps/brelix.svg ./usr/share/doc/brelix/LICENSE \
            ./usr/share/bash-completion/completions/brelix \
            ./usr/share/zsh/vendor-completions/_brelix \
            ./usr/share/doc/brelix/copyright ./usr/share/doc/brelix/changelog.Debian.gz; do
  echo "$contents" | grep -q " $path\( \|$\)" || fail "the package lacks $path"
done

version=$(dpkg-deb -f "$deb" Version)
case $version in *-[0-9]*) ;; *) fail "the version $version has no Debian revision" ;; esac
maintainer=$(dpkg-deb -f "$deb" Maintainer)
case $maintainer in *localhost*|*example.com*|"") fail "a placeholder maintainer: $maintainer" ;; esac
contact=$(sed -n 's/^BRELIX_PACKAGE_CONTACT:STRING=//p' "$build/CMakeCache.txt")
[ "$maintainer" = "$contact" ] || fail "the maintainer $maintainer is not BRELIX_PACKAGE_CONTACT, $contact"
dpkg-deb -x "$deb" "$work/root"
# The packaged executable, unpacked away from /usr, which finds its data in its tree.
installed_tree_works "the package" "$work/root/usr" lib/brelix share/brelix
packaged=("${emulator[@]}" "$work/root/usr/lib/brelix/brelix")
"${packaged[@]}" calc --help >"$work/help.txt" 2>&1 || fail "the packaged brelix calc --help failed: $(cat "$work/help.txt")"
if [ "$wgs84" = ON ]; then
  grep -q -- "--ellipsoid sphere|wgs84" "$work/help.txt" || fail "the packaged brelix calc does not offer WGS84"
  "${packaged[@]}" calc --ellipsoid wgs84 JO62QM IO91WM >"$work/wgs84.txt" 2>&1 \
    || fail "the packaged brelix calc --ellipsoid wgs84 failed: $(cat "$work/wgs84.txt")"
  grep -q "^Distance StnA > StnB *931.98 km" "$work/wgs84.txt" \
    || fail "the packaged brelix calc gave another WGS84 distance: $(cat "$work/wgs84.txt")"
else
  grep -q wgs84 "$work/help.txt" && fail "the packaged brelix calc offers WGS84, which this build has not"
fi
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "$work/root/usr/share/doc/brelix/copyright" || fail "the copyright file is not machine-readable"
zcat "$work/root/usr/share/doc/brelix/changelog.Debian.gz" | head -1 | grep -q "^brelix ($version) " \
  || fail "the changelog does not name version $version"
grep -q "^Exec=brelix .*--user-data" "$work/root/usr/share/applications/brelix.desktop" \
  || fail "the desktop entry does not keep the Menu's files in the user's data folder"

# Every error, warning and pedantic note fails the test (lintian reads the package's own
# overrides, with the reason of each).
lintian --pedantic --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
cat "$work/lintian.log"
grep -q "^[EWP]: " "$work/lintian.log" && fail "lintian --pedantic has something to say"
echo "PASS"
