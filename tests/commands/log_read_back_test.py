#!/usr/bin/env python3
"""`brelix log -o` read back by a second ADIF reader that this test holds, written here from the
format alone: the tagged form (.adi) by its tags and byte lengths, the XML form (.adx) by
Python's own XML reader. Logs of QSOs from a fixed seed, in the forms loggers write (either case,
type indicators, CR LF, no header, UTF-8 values, '<' inside values, application fields), go in;
what comes out must hold every field that went in, unchanged and in its order, and DISTANCE and
ANT_AZ as the great circle on a sphere of the Menu's radius gives them from the locators' centres,
worked out here.
Usage: log_read_back_test.py BRELIX_EXECUTABLE COUNTRY_FILE
"""

import math
import os
import random
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from command_peers import fail, one_processor  # noqa: E402

SEED = 33
QSOS = 300
RADIUS_KM = 6372.5737412  # the Menu's sphere
CALLS = ["DL1ABC", "VK2XY", "JA1AA", "W1AW", "ZS6ABC", "PY2XX", "E73A", "4X4AA", "KH6BB"]


def read_adi(data):
    """The records of a tagged log as lists of (NAME, value bytes): the header, if any, is what
    comes before <EOH> when the file does not begin with '<'."""
    tag = re.compile(rb"<([A-Za-z0-9_]+)(?::(\d+)(?::[^>]*)?)?>")
    at = 0
    if not data.startswith(b"<"):
        end = re.search(rb"<eoh>", data, re.IGNORECASE)
        at = end.end() if end else 0
    records, fields = [], []
    while True:
        m = tag.search(data, at)
        if not m:
            break
        name = m.group(1).decode().upper()
        if m.group(2) is None:
            at = m.end()
            if name == "EOR":
                records.append(fields)
                fields = []
            continue
        length = int(m.group(2))
        fields.append((name, data[m.end():m.end() + length]))
        at = m.end() + length
    return records


def read_adx(data):
    root = ElementTree.fromstring(data)
    records = []
    for record in root.find("RECORDS"):
        fields = []
        for element in record:
            name = element.tag.upper()
            if name == "APP":
                name = "APP_%s_%s" % (element.get("PROGRAMID").upper(),
                                      element.get("FIELDNAME").upper())
            fields.append((name, (element.text or "").encode()))
        records.append(fields)
    return records


def locator_centre(locator):
    lon = (ord(locator[0]) - 65) * 20 - 180 + int(locator[2]) * 2 + (ord(locator[4]) - 65) / 12
    lat = (ord(locator[1]) - 65) * 10 - 90 + int(locator[3]) + (ord(locator[5]) - 65) / 24
    return lat + 1 / 48, lon + 1 / 24


def great_circle(a, b):
    (lat1, lon1), (lat2, lon2) = [(math.radians(p[0]), math.radians(p[1])) for p in (a, b)]
    dlon = lon2 - lon1
    angle = math.acos(max(-1, min(1, math.sin(lat1) * math.sin(lat2) +
                                  math.cos(lat1) * math.cos(lat2) * math.cos(dlon))))
    azimuth = math.degrees(math.atan2(math.sin(dlon) * math.cos(lat2),
                                      math.cos(lat1) * math.sin(lat2) -
                                      math.sin(lat1) * math.cos(lat2) * math.cos(dlon))) % 360
    return angle * RADIUS_KM, azimuth


def random_locator(rng):
    return (chr(65 + rng.randrange(18)) + chr(65 + rng.randrange(18)) + str(rng.randrange(10)) +
            str(rng.randrange(10)) + chr(65 + rng.randrange(24)) + chr(65 + rng.randrange(24)))


def qsos(rng):
    out = []
    for i in range(QSOS):
        fields = [("CALL", rng.choice(CALLS)), ("QSO_DATE", "2026%02d%02d" % (1 + i % 12, 1 + i % 28)),
                  ("BAND", rng.choice(["20m", "40m", "2m", "70cm"])),
                  ("MY_GRIDSQUARE", random_locator(rng)), ("GRIDSQUARE", random_locator(rng))]
        if i % 3 == 0:
            fields.append(("COMMENT", rng.choice(["5<9 <EOR> fine", "J\u00fcrgen & Ma\u00ebl", "a>b"])))
        if i % 5 == 0:
            fields.append(("APP_LOGGER_NOTE", "x<y>"))
        if i % 7 == 0:
            fields.append(("DXCC", "999"))  # kept without --overwrite
        rng.shuffle(fields)
        out.append([(name, value.encode()) for name, value in fields])
    return out


def write_adi(records, rng):
    parts = [] if rng.random() < 0.5 else [b"Log of a test\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n"]
    for fields in records:
        for name, value in fields:
            spelled = name.lower() if rng.random() < 0.3 else name
            kind = ":S" if rng.random() < 0.2 else ""
            parts.append(b"<%s:%d%s>%s " % (spelled.encode(), len(value), kind.encode(), value))
        parts.append(b"<EOR>\r\n" if rng.random() < 0.5 else b"<eor>\n")
    return b"".join(parts)


def escape(value):
    return value.decode().replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").encode()


def write_adx(records):
    parts = [b'<?xml version="1.0" encoding="UTF-8"?>\n<ADX>\n<HEADER><ADIF_VER>3.1.4</ADIF_VER></HEADER>\n<RECORDS>\n']
    for fields in records:
        parts.append(b"  <RECORD>\n")
        for name, value in fields:
            if name.startswith("APP_"):
                parts.append(b'    <APP PROGRAMID="LOGGER" FIELDNAME="NOTE" TYPE="S">%s</APP>\n' % escape(value))
            else:
                parts.append(b"    <%s>%s</%s>\n" % (name.encode(), escape(value), name.encode()))
        parts.append(b"  </RECORD>\n")
    parts.append(b"</RECORDS>\n</ADX>\n")
    return b"".join(parts)


def check(form, sent, got):
    if len(got) != len(sent):
        fail("%s: %d records read back, %d written" % (form, len(got), len(sent)))
    for number, (before, after) in enumerate(zip(sent, got), 1):
        names = [name for name, _ in after]
        kept = [field for field in after if field[0] in dict(before)]
        if kept != before:
            fail("%s: record %d: the fields that went in came out as %s, not %s" % (form, number, kept, before))
        for name in ("DISTANCE", "ANT_AZ", "CQZ", "ITUZ", "CONT"):
            if names.count(name) != 1:
                fail("%s: record %d: %s given %d times" % (form, number, name, names.count(name)))
        values = dict(before)
        distance, azimuth = great_circle(locator_centre(values["MY_GRIDSQUARE"].decode()),
                                         locator_centre(values["GRIDSQUARE"].decode()))
        written = dict(after)
        if abs(float(written["DISTANCE"]) - distance) > 0.051:
            fail("%s: record %d: DISTANCE %s, the great circle %.3f" % (form, number, written["DISTANCE"], distance))
        turn = abs(float(written["ANT_AZ"]) - azimuth) % 360
        if min(turn, 360 - turn) > 0.051 and distance > 1:
            fail("%s: record %d: ANT_AZ %s, the great circle %.3f" % (form, number, written["ANT_AZ"], azimuth))


def main():
    brelix, cty = sys.argv[1], sys.argv[2]
    one_processor()
    rng = random.Random(SEED)
    records = qsos(rng)
    with tempfile.TemporaryDirectory() as work:
        for form, data, reader in (("adi", write_adi(records, rng), read_adi),
                                   ("adx", write_adx(records), read_adx)):
            source, written = os.path.join(work, "in." + form), os.path.join(work, "out." + form)
            with open(source, "wb") as f:
                f.write(data)
            if reader(data) != records:
                fail("%s: the test's own reader does not read the log it wrote" % form)
            run = subprocess.run([brelix, "log", source, "-o", written, "--cty", cty],
                                 capture_output=True, text=True, check=False)
            if run.returncode != 0:
                fail("%s: brelix log ended with %d: %s" % (form, run.returncode, run.stderr))
            with open(written, "rb") as f:
                check(form, records, reader(f.read()))
    print("%d QSOs in each form read back" % QSOS)


if __name__ == "__main__":
    main()
