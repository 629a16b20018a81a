#!/usr/bin/env python3
"""Turns a terminal capture with colour escapes (tmux capture-pane -e -p) into ImageMagick drawing
commands (MVG) that paint it: a rectangle of background and a character for each cell.

Reads the capture on standard input, writes the drawing on standard output; draw it with
  convert -font DejaVu-Sans-Mono mvg:drawing.mvg picture.png Understands the SGR codes a
curses program leaves in a capture: reset, bold, underline, reverse, the 8/16 colours, the 256
colours (38;5;N / 48;5;N) and 24-bit colours (38;2;R;G;B / 48;2;R;G;B).
Usage: ansi_to_mvg.py [COLUMNS ROWS] < capture.txt > drawing.mvg
"""
import re
import sys

CELL_W, CELL_H, FONT_SIZE = 9, 18, 15
SIXTEEN = ["#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
           "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff"]
LEVELS = [0, 95, 135, 175, 215, 255]


def colour_256(n):
    if n < 16:
        return SIXTEEN[n]
    if n < 232:
        n -= 16
        return "#%02x%02x%02x" % (LEVELS[n // 36], LEVELS[n // 6 % 6], LEVELS[n % 6])
    grey = 8 + 10 * (n - 232)
    return "#%02x%02x%02x" % (grey, grey, grey)


def parse(lines, columns, rows):
    default = {"fg": "#aaaaaa", "bg": "#000000", "bold": False, "under": False, "rev": False}
    grid = [[(" ", dict(default)) for _ in range(columns)] for _ in range(rows)]
    state = dict(default)
    for y, line in enumerate(lines[:rows]):
        x = 0
        for token in re.split(r"(\x1b\[[0-9;]*m)", line):
            if token.startswith("\x1b["):
                codes = [int(c) if c else 0 for c in token[2:-1].split(";")]
                i = 0
                while i < len(codes):
                    c = codes[i]
                    if c == 0:
                        state = dict(default)
                    elif c == 1:
                        state["bold"] = True
                    elif c == 4:
                        state["under"] = True
                    elif c == 7:
                        state["rev"] = True
                    elif c in (22, 24, 27):
                        state[{22: "bold", 24: "under", 27: "rev"}[c]] = False
                    elif 30 <= c <= 37 or 90 <= c <= 97:
                        state["fg"] = SIXTEEN[c - 30 if c < 90 else c - 82]
                    elif 40 <= c <= 47 or 100 <= c <= 107:
                        state["bg"] = SIXTEEN[c - 40 if c < 100 else c - 92]
                    elif c == 39:
                        state["fg"] = default["fg"]
                    elif c == 49:
                        state["bg"] = default["bg"]
                    elif c in (38, 48) and i + 1 < len(codes):
                        key = "fg" if c == 38 else "bg"
                        if codes[i + 1] == 5 and i + 2 < len(codes):
                            state[key] = colour_256(codes[i + 2])
                            i += 2
                        elif codes[i + 1] == 2 and i + 4 < len(codes):
                            state[key] = "#%02x%02x%02x" % tuple(codes[i + 2:i + 5])
                            i += 4
                    i += 1
                continue
            for ch in token:
                if x < columns:
                    grid[y][x] = (ch, dict(state))
                x += 1
        # The rest of a line keeps the colours in force at its end, as a terminal clears it.
        for rest in range(x, columns):
            grid[y][rest] = (" ", dict(state))
    return grid


def main():
    columns, rows = (int(sys.argv[1]), int(sys.argv[2])) if len(sys.argv) == 3 else (80, 30)
    grid = parse(sys.stdin.read().split("\n"), columns, rows)
    out = ["viewbox 0 0 %d %d" % (columns * CELL_W, rows * CELL_H), "stroke none",
           "stroke-antialias 0", "font-size %d" % FONT_SIZE]
    for y, row in enumerate(grid):
        for x, (ch, s) in enumerate(row):
            fg, bg = (s["bg"], s["fg"]) if s["rev"] else (s["fg"], s["bg"])
            out.append("fill '%s' rectangle %d,%d %d,%d" %
                       (bg, x * CELL_W, y * CELL_H, x * CELL_W + CELL_W - 1, y * CELL_H + CELL_H - 1))
            if ch != " ":
                quoted = ch.replace("\\", "\\\\").replace("'", "\\'")
                out.append("font-weight %s fill '%s' text %d,%d '%s'" %
                           ("bold" if s["bold"] else "normal", fg, x * CELL_W,
                            y * CELL_H + CELL_H - 5, quoted))
            if s["under"]:
                out.append("fill '%s' rectangle %d,%d %d,%d" %
                           (fg, x * CELL_W, y * CELL_H + CELL_H - 3, x * CELL_W + CELL_W - 1,
                            y * CELL_H + CELL_H - 2))
    print("\n".join(out))


if __name__ == "__main__":
    main()
