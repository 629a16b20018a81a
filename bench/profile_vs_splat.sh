#!/usr/bin/env bash
# One `brelix profile` against SPLAT!'s (`splat -olditm`) for the same 62 km path over a 600 m
# ridge at 432 MHz with 10 m masts, on a 3" tile made here; each run twice and the second timed
# (the tile in the page cache), the median of 11 such timings shown. Target: brelix at most a
# tenth of splat's time.
# Usage: bench/profile_vs_splat.sh [BRELIX]   (default build/release/brelix)
set -eu
brelix=$(readlink -f "${1:-build/release/brelix}")
for tool in splat srtm2sdf python3; do
  command -v $tool >/dev/null || { echo "profile_vs_splat: $tool is not installed (scripts/install-deps.sh bench)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
import math, struct
side = 1201
rows = []
for r in range(side):
    row = [int(round(150 + 600 * math.exp(-((c / (side - 1) - 0.5) / 0.06) ** 2))) for c in range(side)]
    rows.append(struct.pack(">%dh" % side, *row))
open("N45E010.hgt", "wb").write(b"".join(rows))
PY
srtm2sdf -d /dev/null N45E010.hgt >/dev/null 2>&1
printf 'A\n45.5\n349.9\n10m\n' > A.qth
printf 'B\n45.5\n349.1\n10m\n' > B.qth
printf '15\n0.005\n301\n432\n5\n1\n0.5\n0.5\n0\n' > A.lrp
# The median of 11 timings of the second of two runs, in milliseconds.
timed() {
  local times=() start end
  for _ in $(seq 11); do
    "$@" >/dev/null 2>&1
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 6p | awk '{ printf "%.2f", $1 / 1000 }'
}
splat_ms=$(timed splat -t A.qth -r B.qth -olditm -metric -d .)
brelix_ms=$(timed "$brelix" profile 45.5,10.1 45.5,10.9 --dem .)
echo "splat -olditm:  $splat_ms ms  ($(grep -o 'Longley-Rice path loss: .*' A-to-B.txt))"
echo "brelix profile: $brelix_ms ms  ($("$brelix" profile 45.5,10.1 45.5,10.9 --dem . | grep '^ITM loss'))"
awk -v s="$splat_ms" -v b="$brelix_ms" 'BEGIN { printf "brelix takes %.3f of splat'"'"'s time (target at most 0.1)\n", b / s }'
