#!/usr/bin/env bash
# Builds the page of BRELIX for web browsers with emscripten: build/web/ (index.html, index.js,
# index.wasm, CITYDATA.TXT, manifest.webmanifest, icon-192.png, icon-512.png, sw.js), a static
# folder that any web server can serve.
# Usage: scripts/build-web.sh [JOBS]; BRELIX_WEB_DIR and BRELIX_WEB_BUILD choose other folders for
# the page and the build. Exits 77 when emscripten is not installed.
set -eu
cd "$(dirname "$0")/.."
jobs=${1:-4}
if ! command -v emcmake >/dev/null 2>&1 || ! command -v em++ >/dev/null 2>&1; then
  echo "emscripten is not installed: no web build (scripts/install-deps.sh test installs it)"
  exit 77
fi
# Debian's emscripten runs its JavaScript optimizer with the acorn parser of node-acorn, which it
# finds only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
web=${BRELIX_WEB_DIR:-$PWD/build/web}
work=${BRELIX_WEB_BUILD:-$PWD/build/web-build}
emcmake cmake -S . -B "$work" -DCMAKE_BUILD_TYPE=Release -DBRELIX_WERROR=ON -DBRELIX_WEB_DIR="$web" \
  >/dev/null
cmake --build "$work" -j "$jobs"
echo "The page is in $web"
