#!/usr/bin/env bash
# Installs the arm64 cross build's tools on Debian: the aarch64 cross compiler, qemu-user, and the
# arm64 libraries (multiarch: the architecture is added first). Exit status 0 when all are there,
# 1 with the reason when they cannot be had; `make test` then skips the arm64 tests. GeographicLib
# is not installed but unpacked into the build's folder (scripts/extract-arm64-geographiclib.sh).
set -u
tools="g++-aarch64-linux-gnu qemu-user"
libraries="libc6-dev:arm64 libpng-dev:arm64 libsdl2-dev:arm64 libncurses-dev:arm64 libgtest-dev:arm64
  libcairo2-dev:arm64 libexpat1-dev:arm64"
why() { echo "install-arm64-deps: $*"; exit 1; }
command -v dpkg >/dev/null 2>&1 || why "not a Debian system: no multiarch arm64 libraries"

missing=""
for p in $tools $libraries; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

sudo=""
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null 2>&1 || why "missing$missing, and not root to install them"
  sudo=sudo
fi
echo "Installing for arm64:$missing"
export DEBIAN_FRONTEND=noninteractive
lock="-o DPkg::Lock::Timeout=600"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $sudo dpkg --add-architecture arm64 || why "dpkg cannot add the arm64 architecture"
fi
$sudo apt-get $lock update -qq || true
# shellcheck disable=SC2086
$sudo apt-get $lock install -y -qq $missing || why "apt-get could not install$missing"
exit 0
