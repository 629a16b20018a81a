#!/usr/bin/env python3
"""A value that is one of a few words, in every command that takes one: a unique beginning does
what the whole word does (the same output, the same files), as GNU tools take `ls --sort=t`; a
beginning of several words is refused with status 2, naming the words it begins; and a word that
begins none keeps the option's own rule.

Usage: value_prefixes_test.py BRELIX_EXECUTABLE SOURCE_DIR
"""
import os
import re
import subprocess
import sys
import tempfile

brelix = os.path.realpath(sys.argv[1])
source = os.path.realpath(sys.argv[2])
cty = os.path.join(source, "data", "country", "cty.dat")
pfl = os.path.join(source, "tests", "data", "itm", "pfl.txt")
PROFILE = ["profile", "--pfl", pfl, "--height-a", "15", "--height-b", "3", "--freq", "3500"]
BEARINGS = ["bearings", "JO62QM", "--dxcc-only", "--cty", cty]

# Each: the arguments before the option, the option, the beginning, the whole word it names, and
# the file the command writes (None for standard output alone).
TAKEN = [
    (["calc", "JO62QM", "IO91WM", "--json"], "--unit", "n", "nmi", None),
    (["calc", "JO62QM", "IO91WM", "--json"], "--ellipsoid", "sp", "sphere", None),
    (["log", "-", "--from", "JO62QM", "--json"], "--ellipsoid", "s", "sphere", None),
    (BEARINGS + ["--tsv"], "--sort", "head", "heading", None),
    (BEARINGS + ["--tsv"], "--unit", "m", "mi", None),
    (BEARINGS + ["-o", "table.pdf"], "--paper", "l", "letter", "table.pdf"),
    (["map", "JO62QM", "W1AW", "--cty", cty, "-o", "map.png", "--size", "300"],
     "--long-path", "s", "solid", "map.png"),
    (["map", "JO62QM", "W1AW", "--cty", cty, "-o", "map.png", "--size", "300"],
     "--long-path", "no", "none", "map.png"),
    (["map", "JO62QM", "--cty", cty, "-o", "map.pdf"], "--paper", "let", "letter", "map.pdf"),
    (["map", "JO62QM", "--cty", cty, "-o", "map.png", "--size", "300"], "--unit", "k", "km",
     "map.png"),
    (PROFILE + ["--json"], "--polarization", "h", "horizontal", None),
    (PROFILE + ["--json"], "--ground", "fresh", "fresh-water", None),
    (PROFILE + ["--json"], "--climate", "des", "desert", None),
    (PROFILE + ["--json"], "--climate", "maritime-temperate-s", "maritime-temperate-sea", None),
    (PROFILE + ["--json"], "--variability", "b", "broadcast", None),
]

# Each: the subcommand, its arguments, and the words the beginning is refused with.
AMBIGUOUS = [
    ("map", ["map", "JO62QM", "-o", "map.pdf", "--paper", "a"], "--paper", "a", "a4 a3"),
    ("bearings", BEARINGS + ["-o", "table.pdf", "--paper=a"], "--paper", "a", "a4 a3"),
    ("profile", PROFILE + ["--climate", "continental"], "--climate", "continental",
     "continental-subtropical continental-temperate"),
    ("profile", PROFILE + ["--climate=maritime-t"], "--climate", "maritime-t",
     "maritime-temperate-land maritime-temperate-sea"),
]

# Each: the subcommand, its arguments, and the rule said of a word that begins no choice.
NONE_BEGUN = [
    ("map", ["map", "JO62QM", "-o", "map.png", "--long-path", "dotted"],
     "--long-path takes none, dashed or solid, not 'dotted'"),
    ("bearings", BEARINGS + ["-o", "table.pdf", "--paper", "a5"],
     "--paper a5: the paper is a4, a3 or letter"),
    ("log", ["log", "-", "--from", "JO62QM", "--ellipsoid", "flat"], "--ellipsoid flat: sphere or wgs84"),
    ("calc", ["calc", "JO62QM", "IO91WM", "--ellipsoid", "round"], "--ellipsoid round: sphere or wgs84"),
    ("profile", PROFILE + ["--climate", "arctic"], "--climate arctic: no such climate (see --help)"),
]

LOG = "<EOH>\n<CALL:4>W1AW<QSO_DATE:8>20260101<TIME_ON:4>1200<BAND:3>20m<EOR>\n"

failures = []


def run(arguments, work):
    done = subprocess.run([brelix] + arguments, cwd=work, input=LOG.encode(),
                          capture_output=True, timeout=120)
    return done.returncode, done.stdout, done.stderr


def file_bytes(path):
    with open(path, "rb") as f:
        data = f.read()
    # A PDF names the moment it was made.
    return re.sub(rb"/(CreationDate|ModDate) \([^)]*\)", b"", data)


with tempfile.TemporaryDirectory() as work:
    for before, option, beginning, word, written in TAKEN:
        results = []
        for value in (beginning, word):
            if written and os.path.exists(os.path.join(work, written)):
                os.remove(os.path.join(work, written))
            status, out, err = run(before + [option, value], work)
            made = file_bytes(os.path.join(work, written)) if written and status == 0 else None
            results.append((status, out, err, made))
        what = " ".join(before[:1] + [option, beginning])
        if results[0][0] != 0:
            failures.append(f"{what}: status {results[0][0]}: {results[0][2].decode()}")
        elif results[0] != results[1]:
            failures.append(f"{what} did not do what {option} {word} does")

    for command, arguments, option, beginning, words in AMBIGUOUS:
        status, out, err = run(arguments, work)
        expected = (f"brelix {command}: ambiguous argument '{beginning}' for '{option}': {words}\n"
                    f"Try 'brelix {command} --help'.\n")
        if status != 2 or out or err.decode() != expected:
            failures.append(f"{' '.join(arguments[:1])} {option} {beginning}: status {status}, "
                            f"said {err.decode()!r}")

    for command, arguments, rule in NONE_BEGUN:
        status, out, err = run(arguments, work)
        said = err.decode().split("\n")[0]
        if status != 2 or out or "ambiguous" in said or (rule and said != f"brelix {command}: {rule}"):
            failures.append(f"{' '.join(arguments)}: status {status}, said {said!r}")

for failure in failures:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
print(f"PASS: {len(TAKEN)} beginnings taken, {len(AMBIGUOUS)} refused as ambiguous")
