#!/usr/bin/env bash
# `brelix log` on a log of 100,000 QSOs as a user runs it, on one core: the whole process, from
# reading the file and the country file to the summary and the log written again with -o.
# Usage: bench/log_speed.sh [BRELIX]   (default build/release/brelix)
set -eu
brelix=${1:-build/release/brelix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/log.adi" <<'PY'
import random, sys
rng = random.Random(33)
calls = ["DL1ABC", "VK2XY", "JA1AA", "W1AW", "ZS6ABC", "PY2XX", "E73A", "4X4AA"]
bands = ["160m", "80m", "40m", "20m", "15m", "10m", "2m"]
with open(sys.argv[1], "w", newline="") as f:
    f.write("Generated\r\n<ADIF_VER:5>3.1.4 <EOH>\r\n")
    for i in range(100000):
        call, band = rng.choice(calls), rng.choice(bands)
        f.write("<CALL:%d>%s <BAND:%d>%s <MODE:3>SSB <MY_GRIDSQUARE:6>JO62QM " % (len(call), call, len(band), band))
        if i % 3:
            grid = "".join([chr(65 + rng.randrange(18)), chr(65 + rng.randrange(18)),
                            str(rng.randrange(10)), str(rng.randrange(10)),
                            chr(65 + rng.randrange(24)), chr(65 + rng.randrange(24))])
            f.write("<GRIDSQUARE:6>%s " % grid)
        f.write("<EOR>\r\n")
PY
echo "log: $(wc -c <"$work/log.adi") bytes, 100000 QSOs"
for run in 1 2 3; do
  /usr/bin/time -f "run $run: %e s elapsed, %U s user, %M KB at most" \
    taskset -c 0 "$brelix" log "$work/log.adi" -o "$work/out.adi" >/dev/null
done
