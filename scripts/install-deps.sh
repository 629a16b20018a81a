#!/usr/bin/env bash
# Installs what the build and the tests need, on Debian or Ubuntu; elsewhere says what to install.
# Usage: scripts/install-deps.sh build|test|bench|web|arm64
#   build: what the program alone needs (make run); test: also the tests, benchmarks and fuzzing,
#   the web build and its browser; bench: also the peers the measuring scripts run beside
#   (hyperfine, time); web: what the web build alone needs (make web); arm64: the cross
#   compiler, qemu-user and the arm64 libraries (scripts/install-arm64-deps.sh).
set -u
what=${1:-build}
[ "$what" = arm64 ] && exec "$(dirname "$0")/install-arm64-deps.sh"

# libdragonbox-dev: the shortest digits of the numbers `brelix calc` writes for programs;
# libexpat1-dev: the XML form of the loggers' ADIF (.adx), for `brelix log`.
# libhamlib-dev: the rotator's module (brelix beam, Alt-R).
# libzip-dev and libgdal-dev: zipped SRTM tiles and GeoTIFF tiles for `brelix profile`.
build_pkgs="cmake make g++ libncurses-dev libsdl2-dev libpng-dev libcairo2-dev fonts-dejavu-core pkg-config libgeographiclib-dev
  libdragonbox-dev libexpat1-dev libzip-dev libgdal-dev
  libhamlib-dev"
# The web build and its tests: emscripten (with node-acorn for its optimizer) and chromium;
# hamradio-files: the system's country file, which brelix reads in place of its own copy;
# poppler-utils: pdftoppm reads the map's PDF back in the tests; gmt with its low-resolution
# GSHHG data: the land mask the map's land is held against (and the maker of
# data/coastlines/coastlines.bin; bench/map_speed.sh draws the same map with it);
# geographiclib-tools (GeodSolve) and python3-ephem: the peers calc and the map's sun are held against;
# splat: the Longley-Rice peer `brelix profile` is held against.
# libhamlib-utils: rotctld and rotctl, hamlib's dummy rotator that brelix beam and Alt-R are tested with.
test_pkgs="$build_pkgs libgtest-dev libgmock-dev libbenchmark-dev clang clang-format xvfb xdotool strace tmux imagemagick dpkg-dev ncurses-term lintian man-db python3 zsh
  hamradio-files
  emscripten node-acorn chromium poppler-utils
  gmt gmt-gshhg-low
  geographiclib-tools python3-ephem
  splat libhamlib-utils"
bench_pkgs="$test_pkgs hyperfine time"
# `make web` needs only emscripten beside CMake.
web_pkgs="cmake make emscripten node-acorn python3"
pkgs=$build_pkgs
[ "$what" = test ] && pkgs=$test_pkgs
[ "$what" = bench ] && pkgs=$bench_pkgs
[ "$what" = web ] && pkgs=$web_pkgs

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "Not a Debian or Ubuntu system: install a C++20 compiler, CMake 3.20+, ncurses (wide), SDL2,"
  echo "libpng, cairo (with the DejaVu fonts), GeographicLib, Dragonbox and hamlib with your package manager; for the"
  echo "tests also GoogleTest, Google Benchmark, clang with libFuzzer, clang-format, Xvfb, xdotool, strace, tmux, ImageMagick, zsh"
  echo "and lintian, the peers GeodSolve (GeographicLib's tools), PyEphem and gmt (with GSHHG), and hamlib's rotctld; for the web build and its"
  echo "tests emscripten, node's acorn module and chromium."
  exit 0
fi

# A package counts only for this machine's own architecture, or as one for all: dpkg-query -W NAME
# answers for any architecture, and an arm64 package installed first (make arm64, a multiarch
# system) would pass for the native one.
native_arch=$(dpkg --print-architecture)
installed() {
  dpkg-query -W -f='${Status} ${Architecture}\n' "$1" 2>/dev/null |
    grep -Eq "^install ok installed ($native_arch|all)\$"
}

sudo=""
if [ "$(id -u)" != 0 ] && command -v sudo >/dev/null 2>&1; then sudo=sudo; fi
# Other installs may hold the package lock for a while: wait for it rather than fail.
apt=(apt-get -o DPkg::Lock::Timeout=600)
updated=no

install_missing() {
  local missing="" p
  for p in "$@"; do installed "$p" || missing="$missing $p"; done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" != 0 ] && [ -z "$sudo" ]; then
    echo "Missing packages:$missing. Install them as root (apt-get install$missing)."
    return 1
  fi
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  if [ $updated = no ]; then $sudo "${apt[@]}" update -qq || true; updated=yes; fi
  # A package that cannot be had here is reported and skipped, so that what can be built still is.
  if ! $sudo "${apt[@]}" install -y -qq $missing; then
    for p in $missing; do $sudo "${apt[@]}" install -y -qq "$p" || echo "could not install $p"; done
  fi
}

install_missing $pkgs || exit 1

# libFuzzer comes with the compiler run-time of the clang just installed, in a package named after
# its major version (libclang-rt-N-dev; before clang 15, libclang-common-N-dev).
if { [ "$what" = test ] || [ "$what" = bench ]; } && command -v clang >/dev/null 2>&1; then
  major=$(clang --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -1)
  if [ -n "$major" ]; then
    runtime=libclang-rt-$major-dev
    apt-cache show "$runtime" >/dev/null 2>&1 || runtime=libclang-common-$major-dev
    install_missing "$runtime"
  fi
fi
exit 0
