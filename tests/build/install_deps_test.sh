#!/usr/bin/env bash
# What `make run` does before it builds, on a machine where a package is installed only for
# another architecture (an arm64 package after `make arm64`, or a multiarch system): the
# dependency installer counts a package only for the machine's own architecture or for all, so
# it installs the native one; and when CMake's configure fails, the Makefile shows what CMake said
# (which package it did not find), not only that it failed. dpkg, dpkg-query, apt-get and cmake
# are stood in by scripts that answer as such a machine does.
# Usage: install_deps_test.sh SOURCE_DIR
set -u
source=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# The machine: amd64. Every package is installed for amd64, except these: cmake is not installed
# at all, libcairo2-dev only for arm64, libpng-dev for both, fonts-dejavu-core for all.
cat >"$work/bin/dpkg" <<'FAKE'
#!/bin/sh
[ "$1" = --print-architecture ] && { echo amd64; exit 0; }
exit 1
FAKE
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/bin/bash
# dpkg-query -W -f=FORMAT NAME: the format once for each architecture NAME is installed for.
format=${2#-f=}
name=$3
case $name in
  cmake) exit 1 ;;
  libcairo2-dev) arches="arm64" ;;
  libpng-dev) arches="arm64 amd64" ;;
  fonts-dejavu-core) arches="all" ;;
  *) arches="amd64" ;;
esac
for arch in $arches; do
  line=${format//'${Status}'/install ok installed}
  line=${line//'${Architecture}'/$arch}
  line=${line//'${Package}'/$name}
  printf '%b' "$line"
done
FAKE
# apt-get notes the packages it is asked to install.
cat >"$work/bin/apt-get" <<FAKE
#!/bin/sh
taking=""
for word in "\$@"; do
  if [ -n "\$taking" ]; then case \$word in -*) ;; *) echo "\$word" >>"$work/installed" ;; esac; fi
  [ "\$word" = install ] && taking=yes
done
exit 0
FAKE
cat >"$work/bin/id" <<'FAKE'
#!/bin/sh
echo 0
FAKE
chmod +x "$work/bin/"*

PATH="$work/bin:$PATH" "$source/scripts/install-deps.sh" build >"$work/out.txt" 2>&1 ||
  fail "install-deps.sh build failed: $(cat "$work/out.txt")"
installed=$(sort "$work/installed" 2>/dev/null | tr '\n' ' ')
[ "$installed" = "cmake libcairo2-dev " ] ||
  fail "installed: \"$installed\", not cmake and the native libcairo2-dev ($(cat "$work/out.txt"))"

# CMake's configure fails for a missing package: the Makefile shows CMake's own message.
cat >"$work/bin/cmake" <<'FAKE'
#!/bin/sh
echo "-- Checking for module 'cairo'"
echo "--   Package 'cairo', required by 'virtual:world', not found"
echo "CMake Error at /usr/share/cmake/Modules/FindPkgConfig.cmake:607 (message):" >&2
echo "  A required package was not found" >&2
exit 1
FAKE
chmod +x "$work/bin/cmake"
said=$(PATH="$work/bin:$PATH" make -C "$source" --no-print-directory program \
  RELEASE="$work/release" 2>&1) && fail "make program went on after the configure failed"
grep -q "Package 'cairo', required by 'virtual:world', not found" <<<"$said" ||
  fail "make program did not show which package CMake did not find: $said"
grep -q "A required package was not found" <<<"$said" || fail "CMake's error is not shown: $said"
echo "PASS"
