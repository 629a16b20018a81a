#!/usr/bin/env python3
"""Makes data/coastlines/coastlines.bin, the land, lakes and country borders that `brelix map`
draws, from GSHHG's low-resolution shorelines and borders as GMT writes them (Debian packages gmt
and gmt-gshhg-low; LGPL-3+):

    gmt coast -Rd -Dl -W -M     the shorelines of every level, each piece headed "Level N"
    gmt coast -Rd -Dl -N1 -M    the national borders

GMT cuts both at the borders of its 10-degree bins and at 180 degrees; the open pieces are joined
again where one ends at the point where another begins (at 180 E and 180 W, which are one
meridian, as well), so that every shoreline comes out as one closed ring and a border as one line.

Each ring is turned so that what it encloses lies on its left, seen from above the Earth (east
to the right, north up): counter-clockwise in longitude and latitude, and westward for the
Antarctic coast, which circles the South Pole. A drawing can then tell, wherever it is centred,
which side of a ring is land.

The file, all numbers little-endian:
    8 bytes  "BRXCOAST"
    uint32   format version, 2
    uint32   fixed-point units per degree, 10000
    uint32   number of segments
    uint32   number of points in all segments
    then for each segment:
      uint32 its number of points (at least 3 for a ring, 2 for a border)
      uint32 its kind: 1 land, 2 lake, 3 island in a lake, 4 pond on such an island (GSHHG's
             levels; rings, their last point joined back to the first), 5 a national border
      int32  longitude, int32 latitude of its first point, in fixed-point units (east, north > 0)
      int16  longitude step, int16 latitude step to each following point, in the same units; a
             longitude that leaves [-180, 180] degrees comes in again from the other side
A step longer than an int16 holds is cut into equal steps (the points lie on the straight line
in longitude and latitude, as GMT draws them).

Usage: data/make_coastlines.py [SHORE_TEXT_FILE BORDER_TEXT_FILE]   (from the repository root;
without files it runs gmt itself). The output is committed, so the build does not need GMT.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile

UNITS_PER_DEGREE = 10000
HALF_TURN = 180 * UNITS_PER_DEGREE
STEP_LIMIT = 32767
BORDER = 5
OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "coastlines", "coastlines.bin")


def read_segments(text):
    """The pieces of the text as (level, points); the level is 0 where the header has none."""
    segments, current = [], None
    for line in text.splitlines():
        if line.startswith(">"):
            level = 0
            if "Level" in line:
                level = int(line.split("Level")[1].split()[0])
            current = []
            segments.append((level, current))
            continue
        fields = line.split()
        if len(fields) < 2 or current is None:
            continue
        lon = round(float(fields[0]) * UNITS_PER_DEGREE)
        lat = round(float(fields[1]) * UNITS_PER_DEGREE)
        if not current or current[-1] != (lon, lat):
            current.append((lon, lat))
    return [(level, s) for level, s in segments if len(s) >= 2]


def same_place(p, q):
    return p == q or (p[1] == q[1] and abs(p[0]) == HALF_TURN and p[0] == -q[0])


def join_open(pieces):
    """Joins open pieces where one ends at the point where another begins, until no two can be
    joined; closed ones stay as they are."""
    closed = [list(s) for s in pieces if s[0] == s[-1]]
    chains = [list(s) for s in pieces if s[0] != s[-1]]
    by_start = {}
    for i, s in enumerate(chains):
        by_start.setdefault(s[0], []).append(i)
        if abs(s[0][0]) == HALF_TURN:
            by_start.setdefault((-s[0][0], s[0][1]), []).append(i)
    alive = [True] * len(chains)
    for i in range(len(chains)):
        if not alive[i]:
            continue
        chain = chains[i]
        while not same_place(chain[-1], chain[0]) or len(chain) < 3:
            followers = [j for j in by_start.get(chain[-1], []) if alive[j] and j != i]
            if not followers:
                break
            j = followers[0]
            alive[j] = False
            chain.extend(chains[j][1:])  # with whatever j had taken in already
    return closed + [chains[i] for i in range(len(chains)) if alive[i]]


def wrapped_step(a, b):
    """The longitude step from a to b the short way round."""
    d = b - a
    if d > HALF_TURN:
        d -= 2 * HALF_TURN
    elif d < -HALF_TURN:
        d += 2 * HALF_TURN
    return d


def as_ring(points):
    """A closed chain as a ring (the closing point not repeated), turned so that what it encloses
    lies on its left."""
    ring = points[:-1] if same_place(points[0], points[-1]) else points
    unwrapped = [ring[0][0]]
    for (lon0, _), (lon1, _) in zip(ring, ring[1:] + ring[:1]):
        unwrapped.append(unwrapped[-1] + wrapped_step(lon0, lon1))
    turn = unwrapped[-1] - unwrapped[0]
    if turn != 0:  # round a pole: Antarctica's coast, which must run westward
        return ring if turn < 0 else ring[::-1]
    area = 0
    for k in range(len(ring)):
        area += unwrapped[k] * ring[(k + 1) % len(ring)][1] - unwrapped[k + 1] * ring[k][1]
    return ring if area > 0 else ring[::-1]


def encode(segments):
    body = bytearray()
    points = 0
    for kind, s in segments:
        coded = [s[0]]
        for (lon0, lat0), (lon1, lat1) in zip(s, s[1:]):
            step = wrapped_step(lon0, lon1)
            parts = max(1, math.ceil(max(abs(step), abs(lat1 - lat0)) / STEP_LIMIT))
            for k in range(1, parts + 1):
                lon = lon0 + round(step * k / parts)
                if lon > HALF_TURN:
                    lon -= 2 * HALF_TURN
                elif lon < -HALF_TURN:
                    lon += 2 * HALF_TURN
                coded.append((lon, lat0 + round((lat1 - lat0) * k / parts)))
        body += struct.pack("<IIii", len(coded), kind, coded[0][0], coded[0][1])
        for (lon0, lat0), (lon1, lat1) in zip(coded, coded[1:]):
            body += struct.pack("<hh", wrapped_step(lon0, lon1), lat1 - lat0)
        points += len(coded)
    head = b"BRXCOAST" + struct.pack("<IIII", 2, UNITS_PER_DEGREE, len(segments), points)
    return head + bytes(body), points


def gmt_text(arguments):
    # GMT leaves a gmt.history file in its working directory: a scratch one.
    with tempfile.TemporaryDirectory() as scratch:
        return subprocess.run(["gmt", "coast", "-Rd", "-Dl", "-M"] + arguments, check=True,
                              capture_output=True, text=True, cwd=scratch).stdout


def main():
    if len(sys.argv) > 2:
        with open(sys.argv[1], encoding="ascii") as f:
            shore_text = f.read()
        with open(sys.argv[2], encoding="ascii") as f:
            border_text = f.read()
    else:
        shore_text, border_text = gmt_text(["-W"]), gmt_text(["-N1"])
    shores = read_segments(shore_text)
    segments = []
    for level in (1, 2, 3, 4):
        for chain in join_open([s for lv, s in shores if lv == level]):
            if not same_place(chain[0], chain[-1]):
                sys.exit(f"a level {level} shoreline does not close at {chain[0]} {chain[-1]}")
            ring = as_ring(chain)
            if len(ring) >= 3:
                segments.append((level, ring))
    for chain in join_open([s for _, s in read_segments(border_text)]):
        segments.append((BORDER, chain))
    data, points = encode(segments)
    with open(OUTPUT, "wb") as f:
        f.write(data)
    print(f"{OUTPUT}: {len(segments)} segments, {points} points, {len(data)} bytes")


if __name__ == "__main__":
    main()
