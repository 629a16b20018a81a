#!/usr/bin/env python3
"""`brelix calc` on the Menu's sphere against GeographicLib's GeodSolve on the same sphere
(`GeodSolve -i -e 6372573.7412 0`), on pairs drawn from a fixed seed: anywhere on the globe, a
station on a pole, across the date line, a hair off due north or south, at and near the
antipode and the same point.

The tolerances are what the sphere's arithmetic justifies. The central angle is acos(c) for
the cosine c worked out to a few units of 2^-64, so it is off by that over sin(d), and by the
6.1e-17 rad that the Menu's pi/2 (the double nearest) lacks: under 1 um (micrometre) of distance
even at the shortest arc that has a direction (8.6 m). The azimuth is acos(e) for its cosine e, a
quotient by sin(d), which is off by the arc's error times cot(d): the azimuth is off by e's error
over |sin(azimuth)|, and at most by the square root of twice it near due north or south, where
acos is flat; most on the shortest arcs and on those nearest the antipode. The two programs'
positions differ by up to 4e-16 rad (GeodSolve reads doubles; the Menu's factor to radians is
the double nearest pi/180).

Where the azimuth does not exist, the command gives null: within 8.6 m of the same point or of
the antipode (|c| >= 1 - 2^-40), with the distance 0 or half the circumference, that is up to
8.6 m off. An azimuth at a pole (from it, or back to A at a B there) follows the longitude
given, a convention that names no direction, so GeodSolve's is not held against the Menu's.

Every heading written lies in [0, 360).
Usage: calc_vs_geodsolve_test.py BRELIX_EXECUTABLE
"""

import json
import math
import os
import random
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from command_peers import fail, one_processor  # noqa: E402

SEED = 30
RADIUS_KM = 6372.5737412
HALF_TURN_KM = math.pi * RADIUS_KM
# The arc within which the Menu finds no direction: acos(1 - 2^-40) of the radius.
NO_DIRECTION_KM = math.acos(1 - 2.0**-40) * RADIUS_KM
# Near that limit either answer is right: the two programs' inputs differ in their last bits.
LIMIT_BAND_KM = 1e-6
# The error of the cosines (of the central angle and of the azimuth), a few units of 2^-64;
# and how far apart the two programs' positions may be, in radians: GeodSolve reads doubles (half
# a unit in the last place of 180 degrees, 2.5e-16 rad) and the Menu's factor to radians, the
# double nearest pi/180, moves a position by up to 5e-17 rad.
COSINE_ERROR = 2.0**-62
POSITION_ERROR_RAD = 4e-16
# The Menu's arc cosine is pi/2 less an arc tangent, with the double nearest pi/2: 6.1e-17 short.
HALF_PI_ERROR = 6.2e-17


def displaced(lat, lon, distance_km, bearing_deg):
    """The point `distance_km` from (lat, lon) along `bearing_deg` on the sphere."""
    d = distance_km / RADIUS_KM
    p, b = math.radians(lat), math.radians(bearing_deg)
    lat2 = math.asin(math.sin(p) * math.cos(d) + math.cos(p) * math.sin(d) * math.cos(b))
    lon2 = math.radians(lon) + math.atan2(
        math.sin(b) * math.sin(d) * math.cos(p), math.cos(d) - math.sin(p) * math.sin(lat2)
    )
    return math.degrees(lat2), wrapped_longitude(math.degrees(lon2))


def wrapped_longitude(lon):
    """Into [-180, 180]."""
    lon = math.fmod(lon, 360.0)
    if lon > 180:
        lon -= 360
    if lon < -180:
        lon += 360
    return lon


def pairs():
    rng = random.Random(SEED)
    u = rng.random

    def anywhere():
        return math.degrees(math.asin(2 * u() - 1)), 360 * u() - 180

    out = []
    for _ in range(800):
        out.append((*anywhere(), *anywhere()))
    for _ in range(100):  # a pole at either end
        pole = 90.0 if u() < 0.5 else -90.0
        a, b = (pole, 360 * u() - 180), anywhere()
        out.append((*a, *b) if u() < 0.5 else (*b, *a))
    out += [(90.0, 0.0, -90.0, 0.0), (90.0, 10.0, 90.0, -170.0), (-90.0, 0.0, -90.0, 45.0)]
    for _ in range(150):  # across the date line, or on it
        lat1, lat2 = 180 * u() - 90, 180 * u() - 90
        lon1 = 180 - 10 ** (-12 * u()) if u() < 0.8 else 180.0
        lon2 = -180 + 10 ** (-12 * u()) if u() < 0.8 else -180.0
        out.append((lat1, lon1, lat2, lon2) if u() < 0.5 else (lat1, lon2, lat2, lon1))
    for _ in range(150):  # a hair off the meridian: due north or south, or a whole turn
        lat1, lon1 = anywhere()
        lat2 = 180 * u() - 90
        lon2 = wrapped_longitude(lon1 + (1 if u() < 0.5 else -1) * 10 ** (-15 + 9 * u()))
        out.append((lat1, lon1, lat2, lon2))
    # The same point and the antipode, exactly and displaced by distances about the limit.
    offsets_km = [0.0, 1e-6, 1e-3, 0.008, NO_DIRECTION_KM * 0.999, NO_DIRECTION_KM * 1.001, 0.01,
                  0.1, 1.0, 100.0]
    for _ in range(40):
        lat, lon = anywhere()
        antipode = (-lat, wrapped_longitude(lon + 180))
        for offset in offsets_km:
            out.append((lat, lon, *displaced(lat, lon, offset, 360 * u())))
            out.append((lat, lon, *displaced(*antipode, offset, 360 * u())))
    return out


def text(x):
    return "%.13f" % x


def run(command, lines):
    result = subprocess.run(command, input="".join(lines), capture_output=True, text=True,
                            preexec_fn=one_processor, check=False)
    if result.returncode != 0:
        fail("%s ended with %d: %s" % (command[0], result.returncode, result.stderr[:500]))
    return result.stdout.splitlines()


def angle_apart(a, b):
    return abs((a - b + 180) % 360 - 180)


def arc_error_rad(arc_rad):
    """How far the Menu's central angle may be off: its cosine's error over the sine, and the
    arc cosine's pi/2."""
    return COSINE_ERROR / math.sin(arc_rad) + HALF_PI_ERROR


def azimuth_tolerance_deg(azimuth_deg, cos_lat, arc_rad):
    """What the arithmetic allows an azimuth from a point of latitude cos_lat along an arc of
    arc_rad radians, twice over."""
    sin_arc = math.sin(arc_rad)
    # The cosine of the azimuth is a quotient by the arc's sine, which is off by the arc's error
    # times its cotangent: much for the shortest arcs and for those nearest the antipode.
    e = (abs(math.cos(math.radians(azimuth_deg))) * arc_error_rad(arc_rad) * abs(math.cos(arc_rad))
         / sin_arc + COSINE_ERROR / (cos_lat * sin_arc))
    sin_az = abs(math.sin(math.radians(azimuth_deg)))
    off = min(e / sin_az if sin_az > 0 else math.inf, math.sqrt(2 * e))
    return 2 * math.degrees(off + HALF_PI_ERROR + POSITION_ERROR_RAD / sin_arc) + 1e-12


def main():
    brelix = sys.argv[1]
    if shutil.which("GeodSolve") is None:
        print("SKIP: GeodSolve not found (Debian's geographiclib-tools)")
        sys.exit(77)
    cases = pairs()
    strings = [tuple(text(x) for x in case) for case in cases]
    ours = run([brelix, "calc", "--json"], ["%s,%s %s,%s\n" % s for s in strings])
    theirs = run(["GeodSolve", "-i", "-e", "6372573.7412", "0", "-p", "12"],
                 ["%s %s %s %s\n" % s for s in strings])
    if len(ours) != len(cases) or len(theirs) != len(cases):
        fail("%d pairs, %d answers, %d of GeodSolve" % (len(cases), len(ours), len(theirs)))

    worst = {"distance": (0.0, ""), "azimuth": (0.0, ""), "azimuth in tolerances": (0.0, ""),
             "azimuth 100 km or more from both ends": (0.0, ""), "undirected distance": (0.0, "")}
    directed = undirected = 0

    def note(kind, value, where):
        if value > worst[kind][0]:
            worst[kind] = (value, where)

    for case, s, answer, peer in zip(cases, strings, ours, theirs):
        where = "%s,%s %s,%s" % s
        a = json.loads(answer)
        if "error" in a:
            fail("%s refused: %s" % (where, a["error"]))
        azi1, azi2, s12_m = (float(x) for x in peer.split())
        geod_km = s12_m / 1000
        lat1, _, lat2, _ = (float(x) for x in s)
        headings = {k: a[k] for k in ("azimuth_deg", "reverse_azimuth_deg", "long_path_azimuth_deg")}
        for name, value in headings.items():
            if value is not None and not 0 <= value < 360:
                fail("%s: %s %r is not in [0, 360)" % (where, name, value))

        no_direction = min(geod_km, HALF_TURN_KM - geod_km)
        if abs(no_direction - NO_DIRECTION_KM) < LIMIT_BAND_KM:
            continue  # either answer
        if no_direction < NO_DIRECTION_KM:
            undirected += 1
            if any(v is not None for v in headings.values()):
                fail("%s: %.9f m from the same point or the antipode, yet headings %r"
                     % (where, no_direction * 1000, headings))
            expected = 0.0 if geod_km < HALF_TURN_KM / 2 else HALF_TURN_KM
            if abs(a["distance_km"] - expected) > 2.0**-50 * expected:
                fail("%s: distance %r, not %r" % (where, a["distance_km"], expected))
            note("undirected distance", abs(a["distance_km"] - geod_km), where)
            continue
        directed += 1
        if headings["azimuth_deg"] is None or headings["reverse_azimuth_deg"] is None:
            fail("%s: %.9f km apart, yet no heading: %s" % (where, geod_km, answer))
        for name, value, expected in (("distance_km", a["distance_km"], geod_km),
                                      ("long_path_km", a["long_path_km"],
                                       2 * math.pi * RADIUS_KM - geod_km)):
            # The arithmetic's, the positions' shift, and the doubles written (a few units in
            # their last place).
            distance_tolerance = (RADIUS_KM * (arc_error_rad(geod_km / RADIUS_KM)
                                               + 2 * POSITION_ERROR_RAD) + 2.0**-50 * expected)
            off = abs(value - expected)
            note("distance", off, where)
            if off > distance_tolerance:
                fail("%s: %s %r, GeodSolve's %r: %.3g km apart, more than %.3g"
                     % (where, name, value, expected, off, distance_tolerance))
        at_pole = (abs(lat1) == 90, abs(lat2) == 90)
        checks = []
        if not at_pole[0]:
            checks.append(("azimuth_deg", azi1, math.cos(math.radians(lat1))))
            checks.append(("long_path_azimuth_deg", azi1 + 180, math.cos(math.radians(lat1))))
        if not at_pole[1]:
            checks.append(("reverse_azimuth_deg", azi2 + 180, math.cos(math.radians(lat2))))
        for name, expected, cos_lat in checks:
            off = angle_apart(headings[name], expected)
            tolerance = azimuth_tolerance_deg(expected, cos_lat, geod_km / RADIUS_KM)
            note("azimuth", off, where)
            if no_direction >= 100:
                note("azimuth 100 km or more from both ends", off, where)
            note("azimuth in tolerances", off / tolerance, where)
            if off > tolerance:
                fail("%s: %s %r, GeodSolve's %r: %.3g degrees apart, more than %.3g"
                     % (where, name, headings[name], expected % 360, off, tolerance))

    if directed < 1000 or undirected < 100:
        fail("only %d pairs with a direction and %d without" % (directed, undirected))
    print("%d pairs with a direction, %d without, seed %d" % (directed, undirected, SEED))
    for kind, unit in (("distance", "km"), ("azimuth", "degrees"),
                       ("azimuth 100 km or more from both ends", "degrees"),
                       ("azimuth in tolerances", "of its tolerance"),
                       ("undirected distance", "km")):
        print("largest %s difference: %.3g %s (%s)" % (kind, worst[kind][0], unit, worst[kind][1]))


if __name__ == "__main__":
    main()
