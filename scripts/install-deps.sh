#!/usr/bin/env bash
# Installs what the build and the tests need, on Debian or Ubuntu; elsewhere says what to install.
# Usage: scripts/install-deps.sh build|test|bench
set -u
what=${1:-build}

build_pkgs="cmake make g++ libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev libsdl2-dev libpng-dev pkg-config"
test_pkgs="$build_pkgs clang libclang-rt-14-dev xvfb xdotool tmux imagemagick dpkg-dev ncurses-term"
# The measuring script runs beside GeodSolve, timed by hyperfine, with /usr/bin/time for memory.
bench_pkgs="$test_pkgs geographiclib-tools hyperfine time"
pkgs=$build_pkgs
[ "$what" = test ] && pkgs=$test_pkgs
[ "$what" = bench ] && pkgs=$bench_pkgs

missing=""
if command -v dpkg-query >/dev/null 2>&1; then
  for p in $pkgs; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
else
  echo "Not a Debian or Ubuntu system: install a C++20 compiler, CMake 3.20+, GoogleTest,"
  echo "Google Benchmark, ncurses (wide), SDL2 and libpng with your package manager;"
  echo "for all the tests also clang with libFuzzer, Xvfb, xdotool, tmux and ImageMagick."
  exit 0
fi
[ -z "$missing" ] && exit 0

sudo=""
if [ "$(id -u)" != 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo=sudo; else
    echo "Missing packages:$missing. Install them as root (apt-get install$missing)."; exit 1
  fi
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
# A package that cannot be had here is reported and skipped, so that what can be built still is.
if ! $sudo apt-get install -y -qq $missing; then
  for p in $missing; do $sudo apt-get install -y -qq "$p" || echo "could not install $p"; done
fi
exit 0
