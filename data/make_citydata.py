#!/usr/bin/env python3
"""Makes CITYDATA.TXT, the list of places that BRELIX offers on F11 and F12, from the time zone
database that the Debian package tzdata installs (zone1970.tab, zone.tab and iso3166.tab, all in
the public domain). Each zone names a city and gives its position to the minute or the second.

The file: comment lines in braces, then a title line, then for each region a heading line that
begins with "|" and the places of that region in alphabetical order, each as its name followed by
the latitude as d:mm:ss N/S and the longitude as d:mm:ss E/W. Code page 437, CR LF line ends.

Usage: data/make_citydata.py [ZONEINFO_DIR] > data/CITYDATA.TXT
"""

import sys
import unicodedata

ZONEINFO = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/zoneinfo"
MAX_LINE = 55     # what an entry keeps of its line
NAME_WIDTH = 31   # the name and its blanks, so that the coordinates line up
MAX_ENTRIES = 2001

REGIONS = {
    "Africa": "Africa",
    "America": "The Americas",
    "Antarctica": "Antarctica",
    "Arctic": "The Arctic",
    "Asia": "Asia",
    "Atlantic": "Atlantic Ocean",
    "Australia": "Australia",
    "Europe": "Europe",
    "Indian": "Indian Ocean",
    "Pacific": "Pacific Ocean",
}


def plain(text):
    """The text without its accents."""
    return "".join(ch for ch in unicodedata.normalize("NFD", text) if not unicodedata.combining(ch))


def rows(name):
    with open(f"{ZONEINFO}/{name}", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            yield line.rstrip("\n").split("\t")


def parse_angle(text, degree_digits):
    """An ISO 6709 angle, +DDMM[SS] or +DDDMM[SS], as (degrees, minutes, seconds, negative)."""
    sign, digits = text[0], text[1:]
    degrees = int(digits[:degree_digits])
    minutes = int(digits[degree_digits:degree_digits + 2])
    seconds = int(digits[degree_digits + 2:] or 0)
    return degrees, minutes, seconds, sign == "-"


def split_position(text):
    """The latitude and longitude of a zone.tab coordinate field, e.g. -3352+15113."""
    for i in range(1, len(text)):
        if text[i] in "+-":
            return text[:i], text[i:]
    raise ValueError(f"not a position: {text}")


def angle_text(angle, width, letters):
    degrees, minutes, seconds, negative = angle
    return f"{degrees:{width}d}:{minutes:02d}:{seconds:02d} {letters[1] if negative else letters[0]}"


def main():
    countries = {code: name for code, name in rows("iso3166.tab")}
    zones = {}  # zone name -> (first country code, position)
    for fields in rows("zone.tab"):
        zones[fields[2]] = (fields[0], fields[1])
    for fields in rows("zone1970.tab"):
        zones.setdefault(fields[2], (fields[0].split(",")[0], fields[1]))

    by_region = {}
    for zone, (code, position) in zones.items():
        region = zone.split("/")[0]
        if region not in REGIONS:
            continue
        city = zone.split("/")[-1].replace("_", " ")
        country = countries.get(code, "")
        if plain(country) == city:
            name = country  # Curaçao rather than "Curacao, Curaçao"
        else:
            name = f"{city}, {country}" if country else city
        if len(name) > NAME_WIDTH - 1:
            name = city
        if any(ch.isdigit() for ch in name) or len(name) > NAME_WIDTH - 1:
            continue  # a name must end where the coordinates begin
        latitude, longitude = split_position(position)
        lat = parse_angle(latitude, 2)
        lon = parse_angle(longitude, 3)
        line = f"{name:<{NAME_WIDTH}}{angle_text(lat, 2, 'NS')} {angle_text(lon, 3, 'EW')}"
        assert len(line) <= MAX_LINE, line
        by_region.setdefault(region, []).append(line)

    lines = [
        "{ CITYDATA.TXT: the places that BRELIX offers on F11 and F12.",
        "{ Made by data/make_citydata.py from the time zone database (tzdata:",
        "{ zone.tab, zone1970.tab, iso3166.tab), which is in the public domain.",
        "{ A line: the name, then latitude d:mm:ss N/S and longitude d:mm:ss E/W.",
        "{ Lines that begin with | are headings; lines that begin with { are comments.",
        "|Places of the world, from the time zone database",
    ]
    for region in sorted(by_region, key=lambda r: REGIONS[r]):
        lines.append("|" + REGIONS[region])
        lines.extend(sorted(by_region[region], key=lambda l: l.casefold()))
    entries = sum(1 for line in lines if not line.startswith("{"))
    assert entries <= MAX_ENTRIES, entries
    sys.stdout.buffer.write("".join(line + "\r\n" for line in lines).encode("cp437"))


if __name__ == "__main__":
    main()
