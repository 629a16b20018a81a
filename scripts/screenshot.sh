#!/usr/bin/env bash
# Makes docs/menu.png: the default Menu (a start without BRELIX.CFG) as the headless host draws
# it, at a fixed time of day so that the picture changes only when the Menu does.
# Usage: scripts/screenshot.sh [path/to/brelix]
set -euo pipefail
cd "$(dirname "$0")/.."
brelix=${1:-build/release/brelix}
if [ ! -x "$brelix" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBRELIX_WERROR=ON >/dev/null
  cmake --build build/release -j8 --target brelix >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p docs
: > "$work/keys"
"$brelix" --headless --keys "$work/keys" --directory "$work" --time 12:00:00 \
  --screenshot docs/menu.png
echo "wrote docs/menu.png"
