#!/usr/bin/env bash
# Makes docs/map.png, the great-circle map shown in the README: Berlin's map with the paths to
# New York, Sydney and Tokyo and the grey line at 06:00 UTC on 22 December 2026. tests/map/map_docs_test.sh runs this script too, so the command
# stays one that works.
# Usage: scripts/map_picture.sh [path/to/brelix] [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
brelix=${1:-build/release/brelix}
output=${2:-docs/map.png}
if [ ! -x "$brelix" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBRELIX_WERROR=ON >/dev/null
  cmake --build build/release -j8 --target brelix >/dev/null
fi
"$brelix" map JO62QM FN30AS QF56OD --city Tokyo --time 2026-12-22T06:00Z --size 800 -o "$output"
echo "wrote $output"
