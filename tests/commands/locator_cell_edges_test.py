#!/usr/bin/env python3
"""The locators of 8 and 10 characters that `brelix calc --locator-length` writes, against the
exact rule, on the edges of their cells: positions on an edge, the 80-bit numbers next to it and
a hair either side (1e-13 to 1e-6 degrees), for edges drawn from a fixed seed among those of
every character (the field's, the square's, the subsquare's, the extended square's and
subsquare's), the binary fractions that lie on an edge exactly, and the grid's own ends (180 W
and 180 E, the poles).

The exact rule takes each cell with its western and southern edge: floor((lon + 180) * 2880) and
floor((lat + 90) * 5760) in units of 1.25" and 0.625", the last column and row holding 180 E and
90 N, worked out here in rational numbers on the very 80-bit number the command reads (each
position is written as the exact decimal of one), nudged up by 2^-55 degree in 80-bit
arithmetic: an edge that is no binary fraction is read to the nearest 80-bit number, which may
lie that little below it (a locator's centre, on the corner of its extended squares 55, is one).

The first six characters are the Menu's, whatever its rule: the Menu begins its grid 1e-12
degrees west and south of the edges, so a position within that hair of a subsquare's edge may
lie in the next subsquare. The long locator always begins with the Menu's six characters and is
held inside that subsquare, at its nearest extended cell; so the test asks that the Menu's
subsquare is the exact one or lies within the hair, and that the rest is the exact rule held
inside the Menu's subsquare.
Usage: locator_cell_edges_test.py BRELIX_EXECUTABLE
"""

import os
import random
import subprocess
import sys
from fractions import Fraction

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from command_peers import fail, one_processor  # noqa: E402

SEED = 30
LON_UNITS = 2880  # the 10-character cells in a degree of longitude
LAT_UNITS = 5760  # and of latitude
# How far outside its subsquare the Menu may place a position: its grid's offset, 1e-12 degrees,
# and the round trip through radians.
MENU_HAIR_DEG = Fraction(11, 10**13)
TINY = Fraction(1, 2**400)
EDGE_HAIR_DEG = Fraction(1, 2**55)


def to_80_bit(x, direction=0):
    """x as an 80-bit number (64 significant bits): to nearest, ties to even, when direction is
    0, else toward +inf (1) or -inf (-1)."""
    if x == 0:
        return Fraction(0)
    negative = x < 0
    a = -x if negative else x
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    scale = Fraction(2) ** (63 - e)
    m = a * scale
    whole = m.numerator // m.denominator
    rest = m - whole
    up = direction if not negative else -direction
    if direction == 0:
        if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
            whole += 1
    elif up > 0 and rest > 0:
        whole += 1
    value = whole / scale
    return -value if negative else value


def next_up(x):
    return to_80_bit(x + TINY, 1)


def next_down(x):
    return to_80_bit(x - TINY, -1)


def decimal(x):
    """The exact decimal of a binary fraction."""
    negative = x < 0
    a = -x if negative else x
    k = a.denominator.bit_length() - 1
    assert a.denominator == 1 << k
    digits = str(a.numerator * 5**k).rjust(k + 1, "0")
    whole, fraction = digits[: len(digits) - k], digits[len(digits) - k :].rstrip("0")
    return ("-" if negative else "") + whole + ("." + fraction if fraction else "")


def floor(x):
    return x.numerator // x.denominator


def cells(lat, lon):
    """The 10-character cell of a position by the exact rule: east of 180 W and north of 90 S."""
    lon, lat = to_80_bit(lon + EDGE_HAIR_DEG), to_80_bit(lat + EDGE_HAIR_DEG)
    x = min(max(floor((lon + 180) * LON_UNITS), 0), 360 * LON_UNITS - 1)
    y = min(max(floor((lat + 90) * LAT_UNITS), 0), 180 * LAT_UNITS - 1)
    return x, y


def locator(x, y):
    """The 10 characters of a cell."""
    def pair(first, units, steps):
        return [chr(ord(first) + (x // units) % steps), chr(ord(first) + (y // units) % steps)]
    return "".join(pair("A", 57600, 18) + pair("0", 5760, 10) + pair("A", 240, 24) +
                   pair("0", 24, 10) + pair("A", 1, 24))


def subsquare(six):
    """The subsquare of six characters, in units of 5' and 2.5'."""
    x = (ord(six[0]) - 65) * 240 + (ord(six[2]) - 48) * 24 + ord(six[4]) - 65
    y = (ord(six[1]) - 65) * 240 + (ord(six[3]) - 48) * 24 + ord(six[5]) - 65
    return x, y


def edge_points(rng):
    """Positions on and about cell edges: (lat, lon) pairs of 80-bit numbers."""
    u = rng.random
    hairs = [Fraction(1, 10**13), Fraction(1, 10**12), Fraction(2, 10**12), Fraction(1, 10**9),
             Fraction(1, 10**6)]

    def about(edge, low, high):
        near = to_80_bit(edge)
        values = {near, next_up(near), next_down(near), next_up(next_up(near)),
                  next_down(next_down(near))}
        for hair in hairs:
            values |= {to_80_bit(edge + hair), to_80_bit(edge - hair)}
        return sorted(v for v in values if low <= v <= high)

    def edge(units_per_degree, span, kind):
        total = span * units_per_degree
        # Both ways a field is 57600 units, a square 5760, a subsquare 240, an extended square
        # 24; 45 units are 1/64 degree of longitude and 1/128 of latitude.
        step = {"any": 1, "extended square": 24, "subsquare": 240, "square": 5760,
                "field": 57600, "binary": 45}[kind]
        return Fraction(int(u() * (total // step + 1)) * step, units_per_degree)

    def other(span):
        return Fraction(int(u() * span * 2**20), 2**20) - Fraction(span, 2)

    kinds = ["any", "any", "extended square", "subsquare", "square", "field", "binary"]
    points = []
    for _ in range(120):
        kind = kinds[int(u() * len(kinds))]
        for lon in about(edge(LON_UNITS, 360, kind) - 180, -180, 180):
            points.append((other(178), lon))
        for lat in about(edge(LAT_UNITS, 180, kind) - 90, -90, 90):
            points.append((lat, other(358)))
    for lon in (Fraction(-180), Fraction(180)):
        points += [(other(178), v) for v in about(lon, -180, 180)]
    for lat in (Fraction(-90), Fraction(90)):
        points += [(v, other(358)) for v in about(lat, -90, 90)]
    return points


def centres(rng):
    """The centres of subsquares drawn at random, as the Menu reads a locator of six characters:
    each on the corner of its extended squares 55."""
    u = rng.random
    out = []
    for _ in range(200):
        x, y = int(u() * 4320), int(u() * 4320)
        out.append((to_80_bit(Fraction(2 * y + 1, 48) - 90), to_80_bit(Fraction(2 * x + 1, 24) - 180)))
    return out


def locators(brelix, length, lines):
    result = subprocess.run([brelix, "calc", "--tsv", "--locator-length", str(length)],
                            input="".join(lines), capture_output=True, text=True,
                            preexec_fn=one_processor, check=False)
    if result.returncode != 0:
        fail("brelix calc ended with %d: %s" % (result.returncode, result.stderr[:500]))
    rows = result.stdout.splitlines()[1:]
    return [row.split("\t")[3] for row in rows]


def main():
    brelix = sys.argv[1]
    rng = random.Random(SEED)
    points = edge_points(rng)
    first_centre = len(points)
    points += centres(rng)
    lines = ["%s,%s 0,0\n" % (decimal(lat), decimal(lon)) for lat, lon in points]
    six, eight, ten = (locators(brelix, n, lines) for n in (6, 8, 10))
    if not len(six) == len(eight) == len(ten) == len(points):
        fail("%d positions, %d, %d and %d locators" % (len(points), len(six), len(eight), len(ten)))
    menu_apart = 0
    widest = Fraction(0)
    for i, ((lat, lon), l6, l8, l10) in enumerate(zip(points, six, eight, ten)):
        where = "%s,%s" % (decimal(lat), decimal(lon))
        if i >= first_centre and l10[6:] != "55AA":
            fail("%s, the centre of %s: %s" % (where, l6, l10))
        x, y = cells(lat, lon)
        mx, my = subsquare(l6)
        if (mx, my) != (x // 240, y // 240):
            # The Menu's subsquare: the position lies within its hair of it.
            west, south = Fraction(mx, 12) - 180, Fraction(my, 24) - 90
            apart = max(west - lon, lon - (west + Fraction(1, 12)), south - lat,
                        lat - (south + Fraction(1, 24)), Fraction(0))
            if apart > MENU_HAIR_DEG:
                fail("%s: the Menu's %s lies %.3g degrees from it" % (where, l6, float(apart)))
            widest = max(widest, apart)
            menu_apart += 1
        held = locator(min(max(x, mx * 240), mx * 240 + 239), min(max(y, my * 240), my * 240 + 239))
        if l10 != held or l8 != held[:8] or not held.startswith(l6):
            fail("%s: %s and %s, not %s (the exact cell %s, the Menu's %s)"
                 % (where, l8, l10, held, locator(x, y), l6))
    print("%d positions on and about cell edges, seed %d; the Menu's subsquare another for %d of "
          "them, at most %.3g degrees away" % (len(points), SEED, menu_apart, float(widest)))


if __name__ == "__main__":
    main()
