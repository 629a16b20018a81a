#!/usr/bin/env python3
"""The video attributes of cells of a tmux pane, read from `tmux capture-pane -e -p` on standard
input: for each ROW,COLUMN given (counted from 0), one line with the attributes the cell is shown
with, of "bold", "underline" and "reverse", or "plain". Colours are passed over."""
import re
import sys

CONTROL = re.compile(r"\x1b\[([0-9;:]*)([A-Za-z])|\x1b[()][0-9A-Za-z]|\x1b.")


def cells(text):
    state = set()
    rows = []
    for line in text.split("\n"):
        row = []
        position = 0
        for match in CONTROL.finditer(line):
            row.extend((char, frozenset(state)) for char in line[position:match.start()])
            position = match.end()
            if match.group(2) != "m":
                continue
            numbers = [int(n) if n else 0 for n in re.split("[;:]", match.group(1) or "0")]
            i = 0
            while i < len(numbers):
                n = numbers[i]
                if n == 0:
                    state.clear()
                elif n == 1:
                    state.add("bold")
                elif n == 4:
                    state.add("underline")
                elif n == 7:
                    state.add("reverse")
                elif n == 22:
                    state.discard("bold")
                elif n == 24:
                    state.discard("underline")
                elif n == 27:
                    state.discard("reverse")
                elif n in (38, 48, 58):  # a colour of 256 (5;N) or RGB (2;R;G;B): passed over
                    i += 2 if i + 1 < len(numbers) and numbers[i + 1] == 5 else 4
                i += 1
        row.extend((char, frozenset(state)) for char in line[position:])
        rows.append(row)
    return rows


def main():
    rows = cells(sys.stdin.read())
    for place in sys.argv[1:]:
        row, column = (int(n) for n in place.split(","))
        if row >= len(rows) or column >= len(rows[row]):
            print("plain")  # beyond what the pane captured: a blank without attributes
            continue
        attributes = rows[row][column][1]
        print(" ".join(a for a in ("bold", "underline", "reverse") if a in attributes) or "plain")


if __name__ == "__main__":
    main()
