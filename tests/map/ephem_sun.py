#!/usr/bin/env python3
"""PyEphem's Sun for the map's tests: reads lines "UNIX_TIME" (the subsolar point is asked) or
"UNIX_TIME LAT LON" (the Sun's altitude there is asked), degrees north and east positive, and
writes one line for each: "LAT LON" of the subsolar point (the Sun's apparent geocentric
declination, and its right ascension less Greenwich's apparent sidereal time), or the Sun's
apparent altitude in degrees at sea level without refraction. UTC is taken for UT.
Exits with 77 when PyEphem is missing.
Usage: ephem_sun.py QUERIES_FILE
"""

import math
import sys

try:
    import ephem
except ImportError:
    print("PyEphem is not installed for %s (Debian's python3-ephem)" % sys.executable)
    sys.exit(77)

# ephem's dates count days from 1899-12-31 12:00 UT; the Unix epoch is 25567.5 of them later.
UNIX_EPOCH = 25567.5


def date_of(unix_time):
    return ephem.Date(UNIX_EPOCH + unix_time / 86400.0)


def subsolar(unix_time):
    date = date_of(unix_time)
    sun = ephem.Sun()
    sun.compute(date, epoch=date)
    greenwich = ephem.Observer()
    greenwich.lat, greenwich.lon, greenwich.date = 0.0, 0.0, date
    lon = math.degrees(sun.g_ra - greenwich.sidereal_time())
    lon = math.remainder(lon, 360.0)
    return math.degrees(sun.g_dec), lon


def altitude(unix_time, lat, lon):
    place = ephem.Observer()
    place.lat, place.lon = math.radians(lat), math.radians(lon)
    place.elevation = 0
    place.pressure = 0  # no refraction
    place.date = date_of(unix_time)
    place.epoch = place.date
    return math.degrees(ephem.Sun(place).alt)


def main():
    out = []
    with open(sys.argv[1], encoding="ascii") as queries:
        for line in queries:
            words = line.split()
            if len(words) == 1:
                out.append("%.10f %.10f" % subsolar(int(words[0])))
            elif len(words) == 3:
                out.append("%.10f" % altitude(int(words[0]), float(words[1]), float(words[2])))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
