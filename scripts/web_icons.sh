#!/usr/bin/env bash
# Makes the web page's app icons, hosts/web/icons/icon-192.png and icon-512.png, from
# the program's own screen: the Menu's box as the headless host draws it, on the Menu's blue, in
# a square with room around it for the round and rounded masks of phone launchers.
# Usage: scripts/web_icons.sh [path/to/brelix]
set -euo pipefail
cd "$(dirname "$0")/.."
brelix=${1:-build/release/brelix}
if [ ! -x "$brelix" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBRELIX_WERROR=ON >/dev/null
  cmake --build build/release -j8 --target brelix >/dev/null
fi
command -v convert >/dev/null || { echo "ImageMagick (convert) is needed"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/keys"
"$brelix" --headless --keys "$work/keys" --directory "$work" --time 12:00:00 \
  --screenshot "$work/menu.png"
# The box: columns 20 to 58 and rows 6 to 25 of the screen, behind its 16-pixel border.
convert "$work/menu.png" -crop 312x320+176+112 +repage "$work/box.png"
blue=$(convert "$work/menu.png" -format '%[pixel:p{4,4}]' info:)
out=hosts/web/icons
mkdir -p "$out"
for size in 192 512; do
  inner=$((size * 3 / 4))
  convert "$work/box.png" -filter Lanczos -resize "${inner}x${inner}" -background "$blue" \
    -gravity center -extent "${size}x${size}" -strip "$out/icon-$size.png"
  echo "wrote $out/icon-$size.png"
done
