#!/usr/bin/env bash
# `brelix calc --dem` in the filter, on tiles made here (a rolling ground):
#  - 100,000 paths inside one 1x1 degree 3" tile, the filter held to one core (taskset), the
#    median of 3 runs; target at least 20,000 paths/s;
#  - the peak RSS of one 300 km diagonal path over 3" tiles (target at most 32 MiB) and over 1"
#    tiles (target at most 96 MiB), the path crossing six tiles.
# Usage: bench/calc_dem_speed.sh [BRELIX]   (default build/release/brelix)
set -eu
brelix=$(readlink -f "${1:-build/release/brelix}")
for tool in python3 taskset /usr/bin/time; do
  command -v $tool >/dev/null || { echo "calc_dem_speed: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/3s" "$work/1s"
python3 - "$work" <<'PY'
import math, random, struct, sys
work = sys.argv[1]
def tile(folder, side, south, west):
    step = 1.0 / (side - 1)
    cols = [west + c * step for c in range(side)]
    east = [150 * math.cos(lon * 25.0) for lon in cols]
    rows = []
    for r in range(side):
        lat = south + 1.0 - r * step
        north = 300 + 200 * math.sin(lat * 40.0) + 7 * lat
        rows.append(struct.pack(">%dh" % side, *[int(round(north + e)) for e in east]))
    name = "%s/N%02dE%03d.hgt" % (folder, south, west)
    open(name, "wb").write(b"".join(rows))
for south in (45, 46):
    for west in (10, 11, 12):
        tile(work + "/3s", 1201, south, west)
        tile(work + "/1s", 3601, south, west)
random.seed(32)
with open(work + "/paths.txt", "w") as out:
    for _ in range(100000):
        a = (45 + random.random(), 10 + random.random())
        b = (45 + random.random(), 10 + random.random())
        out.write("%.5f,%.5f %.5f,%.5f\n" % (a + b))
PY
core=$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')
runs=()
for _ in 1 2 3; do
  start=$(date +%s%N)
  taskset -c "$core" "$brelix" calc --dem "$work/3s" --tsv <"$work/paths.txt" >"$work/out.tsv"
  end=$(date +%s%N)
  runs+=($(( (end - start) / 1000000 )))
done
ms=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p)
lines=$(($(wc -l <"$work/out.tsv") - 1))
echo "calc --dem filter, 100000 paths in one 3\" tile on one core: $ms ms, $((lines * 1000 / ms)) paths/s (target >= 20000)"
# 45.1 N 10.1 E to 47.0 N 12.9 E: about 300 km, corner to corner over six tiles.
for res in 3s 1s; do
  # The tiles read once before, so that the page cache holds them as in the timed runs.
  "$brelix" calc --dem "$work/$res" 45.1,10.1 46.99,12.9 >/dev/null
  kib=$(/usr/bin/time -f %M "$brelix" calc --dem "$work/$res" --json 45.1,10.1 46.99,12.9 2>&1 >"$work/one.json" | tail -1)
  km=$(sed 's/.*"distance_km":\([0-9.]*\).*/\1/' "$work/one.json")
  echo "one ${km%.*} km path over ${res%s}\" tiles: peak RSS $((kib / 1024)) MiB ($kib KiB; target <= $([ $res = 3s ] && echo 32 || echo 96) MiB)"
done
