#!/usr/bin/env python3
# Every exact call and every prefix of a country file, resolved by `brelix calc`, against a second
# reading of the file written here: the entity, the zones, the continent and the position that
# this reading gives each of them (with what the alias changes), a text listed twice going to the
# DXCC entity rather than to one of the WAE list only (else to the first listing).
# Each exact call goes in as it stands, and must come back as that callsign unless it reads as a
# locator (which a text that reads as one stays); each exact call and prefix also after "call:".
# Usage: cty_second_reading_test.py CTY_FILE BRELIX_EXECUTABLE
# Exit status 77 (a skip) when the file is not there.
import json
import os
import re
import subprocess
import sys

CTY, BRELIX = sys.argv[1:3]
if not os.path.isfile(CTY):
    print(f"skipped: no country file at {CTY}")
    sys.exit(77)

ALIAS = re.compile(r"^(=?)([A-Z0-9/]+)((?:\(\d+\)|\[\d+\]|<[^>]*>|\{[A-Z]{2}\}|~[^~]*~)*)$")
CHANGE = re.compile(r"\((\d+)\)|\[(\d+)\]|<([^/>]*)/([^>]*)>|\{([A-Z]{2})\}|~([^~]*)~")
LOCATOR = re.compile(r"^[A-R]{2}(?:[0-9]{2}(?:[A-X]{2}(?:[0-9]{2}(?:[A-X]{2})?)?)?)?$", re.I)
TO = "JO62QM"


def read_file(path):
    """The entities as dicts, and for each text of the exact calls and of the prefixes the place
    it resolves to: (entity, cq, itu, continent, lat, lon)."""
    with open(path, encoding="latin-1") as f:
        text = f.read()
    exact, prefix = {}, {}
    for record in text.split(";"):
        if not record.strip():
            continue
        heading, _, body = record.strip().partition("\n")
        fields = [x.strip() for x in heading.split(":")]
        name, cq, itu, cont, lat, lon_west = fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]
        entity = {"name": name, "wae": fields[7].startswith("*"), "cq": int(cq), "itu": int(itu),
                  "cont": cont, "lat": float(lat), "lon": -float(lon_west)}
        for item in body.replace("\r", " ").replace("\n", " ").split(","):
            item = item.strip().upper()
            m = ALIAS.match(item)
            assert m, f"{path}: an alias this reading cannot read: {item!r}"
            place = dict(entity)
            for c in CHANGE.finditer(m.group(3)):
                if c.group(1):
                    place["cq"] = int(c.group(1))
                elif c.group(2):
                    place["itu"] = int(c.group(2))
                elif c.group(3) is not None:
                    place["lat"], place["lon"] = float(c.group(3)), -float(c.group(4))
                elif c.group(5):
                    place["cont"] = c.group(5)
            table = exact if m.group(1) else prefix
            seen = table.get(m.group(2))
            if seen is None or (seen["wae"] and not entity["wae"]):
                table[m.group(2)] = place
    return exact, prefix


exact, prefix = read_file(CTY)
# What goes in, one line each, and what the line must give: (text, expected place or None for a
# locator).
lines = []
for call, place in sorted(exact.items()):
    lines.append((call, None if LOCATOR.match(call) else place))
    lines.append(("call:" + call, place))
for pfx, place in sorted(prefix.items()):
    lines.append(("call:" + pfx, exact.get(pfx, place)))

run = subprocess.run([BRELIX, "calc", "--json", "--cty", CTY],
                     input="".join(f"{text} {TO}\n" for text, _ in lines),
                     capture_output=True, text=True, timeout=600)
answers = {}
for out in run.stdout.splitlines():
    answer = json.loads(out)
    answers[answer["line"]] = answer

failures = []
for number, (text, want) in enumerate(lines, start=1):
    got = answers.get(number)
    if got is None or "error" in got:
        failures.append(f"{text}: refused: {got and got.get('error')}")
        continue
    station = got["from"]
    if want is None:
        if "callsign" in station:
            failures.append(f"{text}: reads as a locator, but came back as a callsign")
        continue
    call = text.removeprefix("call:")
    seen = (station.get("callsign"), station.get("entity"), station.get("cq_zone"),
            station.get("itu_zone"), station.get("continent"))
    expected = (call, want["name"], want["cq"], want["itu"], want["cont"])
    if seen != expected:
        failures.append(f"{text}: {seen}, the second reading says {expected}")
    elif abs(station["lat"] - want["lat"]) > 1e-9 or abs(station["lon"] - want["lon"]) > 1e-9:
        failures.append(f"{text}: at {station['lat']},{station['lon']}, the second reading says "
                        f"{want['lat']},{want['lon']}")

print(f"{CTY}: {len(exact)} exact calls and {len(prefix)} prefixes, {len(lines)} lines, "
      f"{len(failures)} disagreements")
for f in failures[:40]:
    print("  " + f)
if run.returncode != 0:
    print(f"brelix calc ended with status {run.returncode}: {run.stderr[-2000:]}")
sys.exit(1 if failures or run.returncode != 0 else 0)
