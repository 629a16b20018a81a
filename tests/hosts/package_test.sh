#!/usr/bin/env bash
# The Debian package made by cpack: the executable with its city file, the command on the path,
# the host modules, the manual page, the desktop entry and its icon, the licence, and the libraries
# it needs declared: SDL2, which only the window needs, as a Recommends.
# Exit status 77 (a skip) only when the Debian packaging tools cannot be had.
# Usage: package_test.sh BUILD_DIRECTORY
set -u
build=$1
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (dpkg-dev; scripts/install-deps.sh test)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
  || { tail -20 "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no .deb"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libncursesw libpng libstdc++; do
  echo "$depends" | grep -q "$library" || fail "the package does not depend on $library: $depends"
done
echo "$depends" | grep -q libsdl2 && fail "the package depends on SDL2, which only the window needs: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "$recommends" | grep -q libsdl2 || fail "the package does not recommend SDL2: $recommends"
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/brelix ./usr/lib/brelix/brelix ./usr/lib/brelix/CITYDATA.TXT \
            ./usr/lib/brelix/brelix-window.so ./usr/lib/brelix/brelix-terminal.so \
            ./usr/share/man/man1/brelix.1 ./usr/share/applications/brelix.desktop \
            ./usr/share/icons/hicolor/scalable/apps/brelix.svg ./usr/share/doc/brelix/LICENSE; do
  echo "$contents" | grep -q " $path\( \|$\)" || fail "the package lacks $path"
done
echo "PASS"
