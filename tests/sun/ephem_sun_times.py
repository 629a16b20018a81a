#!/usr/bin/env python3
"""PyEphem's sunrise and sunset for the Sun's tests: reads lines "DAY_START LAT LON" (a UTC
midnight as Unix time, degrees north and east positive) and writes for each "RISE SET": the Unix
times of the first rising and the first setting of the Sun's centre through the almanacs'
horizon (50 arc minutes below, no further refraction) from that midnight, "none" where there is
none before the next midnight. Exits with 77 when PyEphem is missing.
Usage: ephem_sun_times.py QUERIES_FILE
"""

import sys

try:
    import ephem
except ImportError:
    print("PyEphem is not installed for %s (Debian's python3-ephem)" % sys.executable)
    sys.exit(77)

# ephem's dates count days from 1899-12-31 12:00 UT; the Unix epoch is 25567.5 of them later.
UNIX_EPOCH = 25567.5


def first(place, sun, start, end, rising):
    place.date = ephem.Date(UNIX_EPOCH + start / 86400.0)
    try:
        when = (place.next_rising if rising else place.next_setting)(sun, use_center=True)
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return "none"
    unix = (float(when) - UNIX_EPOCH) * 86400.0
    return "%.0f" % unix if unix < end else "none"


def main():
    sun = ephem.Sun()
    with open(sys.argv[1]) as queries:
        for line in queries:
            start, lat, lon = line.split()
            start = int(start)
            place = ephem.Observer()
            place.lat, place.lon = str(lat), str(lon)
            place.pressure = 0
            place.horizon = "-0:50"
            print(first(place, sun, start, start + 86400, True),
                  first(place, sun, start, start + 86400, False))


main()
