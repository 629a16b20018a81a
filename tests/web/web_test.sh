#!/usr/bin/env bash
# Builds the page into BUILD_DIR/web (with emscripten, incrementally) and runs the browser tests
# on it. Usage: web_test.sh BUILD_DIR BRELIX_EXECUTABLE
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$1
brelix=$2
BRELIX_WEB_BUILD="$build/web-build" BRELIX_WEB_DIR="$build/web" \
  "$here/../../scripts/build-web.sh" 4 >"$build/web-build.log" 2>&1
status=$?
if [ $status = 77 ]; then
  echo "SKIP: emscripten is not installed"
  exit 77
fi
if [ $status != 0 ]; then
  cat "$build/web-build.log"
  exit 1
fi
exec python3 "$here/browser_test.py" "$build/web" "$brelix"
