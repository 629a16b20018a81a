#!/usr/bin/env bash
# How long a great-circle map takes from start to end: `brelix map` writing a 1024-pixel PNG with
# three paths, the land filled, the borders and the grey line, run RUNS times (20 unless told);
# the target is under 100 ms. Beside it, in the same run, GMT drawing the same map: the same
# azimuthal-equidistant projection and size, GSHHG's low-resolution land, lakes and borders
# filled and drawn, and the night side (gmt solar), to a PNG.
# Usage: bench/map_speed.sh [BRELIX_EXECUTABLE] [RUNS]
set -u
brelix=$(realpath "${1:-build/release/brelix}")
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
when=2026-12-22T06:00Z

# Runs the command RUNS times; prints the median and the fastest wall time in ms.
timed() {  # name, command...
  local name=$1 times=() start end
  shift
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "$name: the command failed: $*"; return 1; }
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v name="$name" -v n="$runs" '
    { t[NR] = $1 } END { printf "%-44s median %7.1f ms, fastest %7.1f ms (%d runs)\n",
                         name, t[int((n + 1) / 2)] / 1000, t[1] / 1000, n }'
}

brelix_map() {
  "$brelix" map 52.52,13.40 40.71,-74.0 -33.87,151.21 35.68,139.69 --time "$when" --size 1024 \
    -o map.png
}
timed "brelix map, 1024 px PNG, land, grey line" brelix_map
echo "target: under 100 ms from start to end"
echo "PNG: $(stat -c %s map.png) bytes; SVG of the same map: $("$brelix" map 52.52,13.40 \
  40.71,-74.0 -33.87,151.21 35.68,139.69 --time "$when" --size 1024 -o map.svg && stat -c %s map.svg) bytes (target: at most 800 KB)"
gmt_map() {
  # About 1024 pixels across: a 10 cm map at 260 dots per inch.
  gmt begin gmt_map png E260 &&
    gmt coast -JE13.4/52.52/180/10c -Rg -Dl -Gkhaki -Snavy -N1/0.25p -W0.5p &&
    gmt solar -T"d+d${when%Z}" -Gblack -t50 &&
    gmt end
}
if command -v gmt >/dev/null && gmt_map >/dev/null 2>&1; then
  timed "gmt coast + solar, the same map" gmt_map
else
  echo "gmt: not installed (apt-get install gmt gmt-gshhg-low), no figure for scale"
fi
