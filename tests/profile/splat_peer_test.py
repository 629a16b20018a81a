#!/usr/bin/env python3
"""brelix profile against SPLAT! (`splat -olditm`, its Longley-Rice model) on tiles this test
makes in its own folder: flat ground, one ridge, two ridges, a sea path, a hill at one end, and
paths of 250 km over four tiles far past the horizons, where troposcatter dominates. The same
mode and the loss within 0.5 dB on each path (SPLAT! samples its own profile from its own
converted tiles); troposcatter must be reached. Skips (77) with the reason where splat or
srtm2sdf is missing.

Usage: splat_peer_test.py BRELIX"""
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

SKIP = 77
TOLERANCE_DB = 0.5


def tile_bytes(south, west, height):
    side = 1201
    rows = []
    for r in range(side):
        lat = south + 1.0 - r / (side - 1)
        row = [int(round(height(lat, west + c / (side - 1)))) for c in range(side)]
        rows.append(struct.pack(">%dh" % side, *row))
    return b"".join(rows)


def ridge(lon0, top, width):
    return lambda lat, lon: top * math.exp(-((lon - lon0) / width) ** 2)


# Each case: name, ground function (metres over the tiles), A and B (lat, lon), the masts, the
# frequencies, the ground constants and the tiles' south-west corners (N45E010 alone unless
# given).
CASES = [
    ("flat ground", lambda lat, lon: 200.0, (45.5, 10.2), (45.52, 10.33), 10, 10,
     [50, 432, 10000], (15, 0.005)),
    ("one ridge", lambda lat, lon: 150.0 + ridge(10.5, 600.0, 0.06)(lat, lon),
     (45.5, 10.1), (45.5, 10.9), 10, 10, [144, 432, 1296], (15, 0.005)),
    ("one ridge, long", lambda lat, lon: 150.0 + ridge(10.5, 800.0, 0.08)(lat, lon),
     (45.05, 10.03), (45.95, 10.97), 5, 5, [1296, 10000], (15, 0.005)),
    ("two ridges",
     lambda lat, lon: 100.0 + ridge(10.35, 450.0, 0.05)(lat, lon) + ridge(10.7, 380.0, 0.05)(lat, lon),
     (45.4, 10.1), (45.45, 10.95), 20, 15, [144, 432, 2400], (15, 0.005)),
    ("sea path", lambda lat, lon: 0.0, (45.3, 10.05), (45.6, 10.95), 30, 30,
     [144, 1296], (80, 5.0)),
    ("hill at one end", lambda lat, lon: 50.0 + 700.0 * math.exp(-(((lon - 10.08) / 0.05) ** 2 + ((lat - 45.5) / 0.05) ** 2)),
     (45.5, 10.08), (45.55, 10.85), 10, 10, [50, 432, 5760], (15, 0.005)),
    ("past the horizons", lambda lat, lon: 200.0, (45.1, 10.1), (46.9, 11.9), 10, 10,
     [144, 1296, 5760], (15, 0.005), [(45, 10), (45, 11), (46, 10), (46, 11)]),
    ("hills, far apart",
     lambda lat, lon: 300.0 + 150.0 * math.sin(lat * 30.0) * math.cos(lon * 20.0),
     (45.05, 11.9), (46.95, 10.1), 20, 20, [432, 2400], (15, 0.005),
     [(45, 10), (45, 11), (46, 10), (46, 11)]),
]


def splat_answer(folder, a, b, mast_a, mast_b, freq, ground):
    def qth(name, where, mast):
        with open(os.path.join(folder, name + ".qth"), "w") as f:
            f.write("%s\n%.6f\n%.6f\n%dm\n" % (name, where[0], (360.0 - where[1]) % 360.0, mast))
    qth("A", a, mast_a)
    qth("B", b, mast_b)
    with open(os.path.join(folder, "A.lrp"), "w") as f:
        f.write("%g\n%g\n301.0\n%g\n5\n1\n0.50\n0.50\n0\n" % (ground[0], ground[1], freq))
    report = os.path.join(folder, "A-to-B.txt")
    if os.path.exists(report):
        os.remove(report)
    subprocess.run(["splat", "-t", "A.qth", "-r", "B.qth", "-olditm", "-metric", "-d", "."],
                   cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    text = open(report, encoding="latin-1").read()
    loss = float(re.search(r"Longley-Rice path loss: ([-0-9.]+) dB", text).group(1))
    mode = re.search(r"Mode of propagation: (.*)", text).group(1).strip().lower()
    return loss, mode.replace("line-of-sight mode", "line of sight")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    brelix = sys.argv[1]
    for tool in ("splat", "srtm2sdf"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed (scripts/install-deps.sh test installs splat)" % tool)
            return SKIP
    failures = 0
    troposcatter = False
    with tempfile.TemporaryDirectory(prefix="brelix-splat-") as folder:
        for name, ground_fn, a, b, mast_a, mast_b, freqs, ground, *tiles in CASES:
            for f in os.listdir(folder):
                os.remove(os.path.join(folder, f))
            for south, west in (tiles[0] if tiles else [(45, 10)]):
                hgt = "N%02dE%03d.hgt" % (south, west)
                with open(os.path.join(folder, hgt), "wb") as f:
                    f.write(tile_bytes(south, west, ground_fn))
                subprocess.run(["srtm2sdf", "-d", "/dev/null", hgt], cwd=folder,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            for freq in freqs:
                splat_loss, splat_mode = splat_answer(folder, a, b, mast_a, mast_b, freq, ground)
                run = subprocess.run(
                    [brelix, "profile", "%g,%g" % a, "%g,%g" % b, "--dem", folder, "--json",
                     "--freq", str(freq), "--height-a", str(mast_a), "--height-b", str(mast_b),
                     "--permittivity", str(ground[0]), "--conductivity", str(ground[1])],
                    capture_output=True, text=True)
                if run.returncode != 0:
                    print("FAIL %s at %g MHz: brelix profile: %s" % (name, freq, run.stderr.strip()))
                    failures += 1
                    continue
                ours = json.loads(run.stdout)
                ok = abs(ours["itm_loss_db"] - splat_loss) <= TOLERANCE_DB and ours["mode"] == splat_mode
                print("%s %-16s %6g MHz: brelix %.2f dB %s; splat %.2f dB %s" % (
                    "ok  " if ok else "FAIL", name, freq, ours["itm_loss_db"], ours["mode"],
                    splat_loss, splat_mode))
                failures += 0 if ok else 1
                troposcatter |= ok and "troposcatter dominant" in ours["mode"]
    if not troposcatter:
        print("FAIL no path reached troposcatter dominance in both")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
