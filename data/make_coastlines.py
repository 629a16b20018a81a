#!/usr/bin/env python3
"""Makes data/coastlines/coastlines.bin, the shorelines that `brelix map` draws, from GSHHG's
low-resolution shorelines as GMT writes them (Debian packages gmt and gmt-gshhg-low; LGPL-3+):

    gmt coast -Rd -Dl -W -M

GMT cuts the shorelines at the borders of its 10-degree bins; the open pieces are joined again
where one ends at the point where another begins, so that a coast is drawn as one line.

The file, all numbers little-endian:
    8 bytes  "BRXCOAST"
    uint32   format version, 1
    uint32   fixed-point units per degree, 10000
    uint32   number of segments
    uint32   number of points in all segments
    then for each segment:
      uint32 its number of points (at least 2)
      int32  longitude, int32 latitude of its first point, in fixed-point units (east, north > 0)
      int16  longitude step, int16 latitude step to each following point, in the same units
A step longer than an int16 holds is cut into equal steps (the points lie on the straight line
in longitude and latitude, as GMT draws them).

Usage: data/make_coastlines.py [GMT_TEXT_FILE]   (from the repository root; without a file it
runs gmt itself). The output is committed, so the build does not need GMT.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile

UNITS_PER_DEGREE = 10000
STEP_LIMIT = 32767
OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "coastlines", "coastlines.bin")


def read_segments(text):
    segments, current = [], None
    for line in text.splitlines():
        if line.startswith(">"):
            current = []
            segments.append(current)
            continue
        fields = line.split()
        if len(fields) < 2 or current is None:
            continue
        lon = round(float(fields[0]) * UNITS_PER_DEGREE)
        lat = round(float(fields[1]) * UNITS_PER_DEGREE)
        if not current or current[-1] != (lon, lat):
            current.append((lon, lat))
    return [s for s in segments if len(s) >= 2]


def join_open(segments):
    """Joins open segments where one ends at the point where another begins, until no two can
    be joined; closed ones stay as they are. Pieces are never joined across 180 degrees, where
    the two ends are the same place but not the same numbers."""
    closed = [s for s in segments if s[0] == s[-1]]
    chains = [list(s) for s in segments if s[0] != s[-1]]
    by_start = {}
    for i, s in enumerate(chains):
        by_start.setdefault(s[0], []).append(i)
    alive = [True] * len(chains)
    for i in range(len(chains)):
        if not alive[i]:
            continue
        chain = chains[i]
        while chain[-1] != chain[0]:
            followers = [j for j in by_start.get(chain[-1], []) if alive[j] and j != i]
            if not followers:
                break
            j = followers[0]
            alive[j] = False
            chain.extend(chains[j][1:])  # with whatever j had taken in already
    joined = [chains[i] for i in range(len(chains)) if alive[i]]
    return closed + joined


def encode(segments):
    body = bytearray()
    points = 0
    for s in segments:
        coded = [s[0]]
        for (lon0, lat0), (lon1, lat1) in zip(s, s[1:]):
            parts = max(1, math.ceil(max(abs(lon1 - lon0), abs(lat1 - lat0)) / STEP_LIMIT))
            for k in range(1, parts + 1):
                coded.append((lon0 + round((lon1 - lon0) * k / parts),
                              lat0 + round((lat1 - lat0) * k / parts)))
        body += struct.pack("<Iii", len(coded), coded[0][0], coded[0][1])
        for (lon0, lat0), (lon1, lat1) in zip(coded, coded[1:]):
            body += struct.pack("<hh", lon1 - lon0, lat1 - lat0)
        points += len(coded)
    head = b"BRXCOAST" + struct.pack("<IIII", 1, UNITS_PER_DEGREE, len(segments), points)
    return head + bytes(body), points


def main():
    if len(sys.argv) > 1:
        with open(sys.argv[1], encoding="ascii") as f:
            text = f.read()
    else:
        # GMT leaves a gmt.history file in its working directory: a scratch one.
        with tempfile.TemporaryDirectory() as scratch:
            text = subprocess.run(["gmt", "coast", "-Rd", "-Dl", "-W", "-M"], check=True,
                                  capture_output=True, text=True, cwd=scratch).stdout
    segments = join_open(read_segments(text))
    data, points = encode(segments)
    with open(OUTPUT, "wb") as f:
        f.write(data)
    print(f"{OUTPUT}: {len(segments)} segments, {points} points, {len(data)} bytes")


if __name__ == "__main__":
    main()
