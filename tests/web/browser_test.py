#!/usr/bin/env python3
"""BRELIX in a real browser: the page of the web build in Debian's chromium (headless), driven
through the DevTools protocol as a user would, its screen compared with the native headless
host's for the same key scripts and configuration files.

Usage: browser_test.py WEB_DIR BRELIX_EXECUTABLE [GROUP...]
Exits 77 (skipped) when chromium or the web build is not there."""

import base64
import math
import os
import random
import re
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_keys  # noqa: E402
import devtools  # noqa: E402

SKIP = 77
TICKS_PER_SECOND = 1193182 / 65536
BORDER_PX = 16
CLOCK_COLUMNS = range(71, 79)


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


# --- The native side: the headless host --------------------------------------------------------

def native_run(brelix, script, directory, screen=True, png=None, extra=()):
    """Runs a key script through the native headless host in `directory`; its final text dump."""
    keys = os.path.join(directory, ".keys")
    with open(keys, "w", encoding="utf-8") as f:
        f.write(script)
    out = os.path.join(directory, ".screen")
    command = [brelix, "--headless", "--keys", keys, "--screen", out, "--directory", directory]
    if png:
        command += ["--screenshot", png]
    command += list(extra)
    subprocess.run(command, check=False, timeout=120)
    with open(out, encoding="utf-8") as f:
        lines = f.read().split("\n")
    os.remove(keys)
    os.remove(out)
    return [line for line in lines if line != ""] if screen else None


def blank_clock(lines):
    """The dump with the clock (the last row's HH:MM:SS, where it shows) blanked: the two runs
    start at different times. Before ten the hour has one digit after a blank (" 0:05:09")."""
    lines = list(lines)
    if lines and re.fullmatch(r"[ \d]\d:\d\d:\d\d", lines[-1][71:79]):
        lines[-1] = lines[-1][:71] + " " * 8 + lines[-1][79:]
    return lines


def read_png(path):
    """Width, height and RGB rows of an 8-bit RGB PNG without interlace (the headless host's)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        n = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = previous[i]
            c = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, rows


# --- The browser side ---------------------------------------------------------------------------

def serve(directory):
    """The folder served as `make serve-web` serves it, on a free port of 127.0.0.1."""
    server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1",
                               "--directory", directory, "0"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()
    match = re.search(r"port (\d+)", line)
    if not match:
        server.kill()
        raise RuntimeError(f"python3 -m http.server did not start: {line!r}")
    threading.Thread(target=server.stdout.read, daemon=True).start()  # keeps its pipe open
    return server, f"http://127.0.0.1:{match.group(1)}/"


class Page:
    """The BRELIX page in the browser, typed at as a user types."""

    def __init__(self, browser, url):
        self.browser, self.url = browser, url
        self.origin = url.rstrip("/")

    def clear_storage(self):
        self.browser.call("Storage.clearDataForOrigin", origin=self.origin, storageTypes="all")

    def open(self):
        self.browser.navigate(self.url)
        self.browser.wait_for("window.brelix !== undefined && brelix.screenText.length > 0 && "
                              "brelix.waitingForKey", 60, "the page to start BRELIX")

    def put_file(self, name, text):
        """A file in the page's storage, as an earlier visit would have left it."""
        self.browser.evaluate(
            f"FS.writeFile('/home/brelix/{name}', {text!r}.replace(/\\n/g, '\\r\\n'));"
            "new Promise((resolve) => FS.syncfs(false, (e) => resolve(!e)))")

    def key(self, key, code, vk, mods, text="", kind=None, location=0):
        params = dict(type=kind or ("keyDown" if text else "rawKeyDown"), key=key, code=code,
                      windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk, modifiers=mods,
                      location=location)
        if text:
            params.update(text=text, unmodifiedText=text)
        self.browser.call("Input.dispatchKeyEvent", **params)
        if kind is None:
            self.browser.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                              windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk, modifiers=mods,
                              location=location)

    def type(self, script):
        for step in browser_keys.parse(script):
            if step[0] == "key":
                _, key, code, vk, mods, text = step
                self.key(key, code, vk, mods, text)
                self.settle_keys()
            elif step[0] == "wait":
                time.sleep(step[1] / TICKS_PER_SECOND)
            else:  # right Shift held until the program has seen it (the screen changes)
                before = self.screen()
                self.key("Shift", "ShiftRight", 16, browser_keys.SHIFT, kind="rawKeyDown",
                         location=2)
                deadline = time.monotonic() + 30
                while self.screen() == before and time.monotonic() < deadline:
                    time.sleep(0.05)
                self.key("Shift", "ShiftRight", 16, 0, kind="keyUp", location=2)

    def settle_keys(self):
        self.browser.wait_for("brelix.hasEnded || (brelix.queued() === 0 && "
                              "brelix.keysPending === 0 && brelix.waitingForKey)", 30,
                              "BRELIX to take the keys")

    def screen(self):
        """The screen's text once the program waits for a key and the screen stays as it is."""
        self.settle_keys()
        last = None
        while True:
            now = blank_clock(self.browser.evaluate("brelix.screenText").split("\n")[:-1])
            if now == last:
                return now
            last = now
            time.sleep(0.15)
            self.settle_keys()

    def canvas(self):
        """The canvas's pixels as RGB rows, its size and its shown size."""
        value = self.browser.evaluate("""(() => {
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i+1], d[i+2]);
            return {w: c.width, h: c.height, rgb: btoa(s), cssW: c.getBoundingClientRect().width,
                    cssH: c.getBoundingClientRect().height,
                    rendering: getComputedStyle(c).imageRendering,
                    background: getComputedStyle(document.body).backgroundColor};
        })()""")
        rgb = base64.b64decode(value["rgb"])
        w = value["w"]
        value["rows"] = [rgb[y * w * 3:(y + 1) * w * 3] for y in range(value["h"])]
        return value


# --- The tests ----------------------------------------------------------------------------------

def lat(deg, minute, sec, hemi):
    return f"<Home> {deg:02d}:{minute:02d}:{sec:02d} {hemi}<Enter>"


def lon(deg, minute, sec, hemi):
    return f"<Home>{deg:03d}:{minute:02d}:{sec:02d} {hemi}<Enter>"


def stations(a, b):
    """Keys that type station A's and B's coordinates from the first row, back to the first row."""
    return (lat(*a[0]) + "<Down>" + lon(*a[1]) + "<Down><Down>" + lat(*b[0]) + "<Down>" +
            lon(*b[1]) + "<Up><Up><Up><Up>")


ROW_DOWN = {"distance": 6, "azimuth": 7, "frequency": 8, "gain_a": 9, "gain_b": 10}


def at_row(row, keys):
    n = ROW_DOWN[row]
    return "<Down>" * n + "<Home>" + keys + "<Enter>" + "<Up>" * n


WORKED = [
    ("default Menu", ""),
    ("London to New York", stations(((51, 30, 26, "N"), (0, 7, 39, "W")),
                                    ((40, 42, 46, "N"), (74, 0, 21, "W")))),
    ("in miles and nautical miles", "<F3>" + stations(((48, 51, 24, "N"), (2, 21, 3, "E")),
                                                      ((35, 41, 22, "N"), (139, 41, 30, "E"))) +
     "<F3>"),
    ("same point", stations(((10, 0, 0, "N"), (20, 0, 0, "E")), ((10, 0, 0, "N"), (20, 0, 0, "E")))),
    ("antipodes", stations(((45, 0, 0, "N"), (10, 0, 0, "E")), ((45, 0, 0, "S"), (170, 0, 0, "W")))),
    ("along the equator", stations(((0, 0, 0, "N"), (0, 0, 0, "E")), ((0, 0, 0, "S"), (90, 0, 0, "E")))),
    ("pole to pole", stations(((89, 59, 59, "N"), (0, 0, 0, "E")), ((89, 59, 59, "S"), (0, 0, 0, "E")))),
    ("locators", "<Down><Down><Home>   JO01AB<Enter><Down><Down><Down><Home>   PM95TQ<Enter>"),
    ("distance with no azimuth", at_row("azimuth", "000:00:00") + at_row("distance", " 1000")),
    ("destination point", at_row("azimuth", "045:30:00") + at_row("distance", " 5000")),
    ("short tropo path", stations(((52, 0, 0, "N"), (5, 0, 0, "E")), ((52, 30, 0, "N"), (7, 0, 0, "E"))) +
     at_row("frequency", "  1296") + at_row("gain_a", "  30") + at_row("gain_b", "   5.5")),
    ("tropo at 10 GHz", stations(((47, 0, 0, "N"), (8, 0, 0, "E")), ((45, 30, 0, "N"), (11, 0, 0, "E"))) +
     at_row("frequency", " 10368")),
    ("refused latitude", "<Home> 95:00:00 N<Enter><wait 20>"),
    ("station names", "<A-F11>Sydney<Enter><A-F12>Hobart tas<Enter>"),
    ("city list", "<F11><Down><Down><Enter><F12><Down><Down><Down><Down><Enter>"),
    ("a second of arc", stations(((51, 0, 0, "N"), (0, 0, 0, "E")), ((51, 0, 1, "N"), (0, 0, 0, "E")))),
    ("nearly antipodal", stations(((30, 0, 0, "N"), (60, 0, 0, "E")),
                                  ((29, 59, 59, "S"), (119, 59, 59, "W")))),
    ("across the date line", stations(((64, 50, 0, "N"), (179, 59, 0, "E")),
                                      ((65, 10, 0, "N"), (179, 58, 0, "W")))),
    ("destination half way round", at_row("azimuth", "359:59:59") + at_row("distance", "20000")),
    ("help pages", "<F1><PgDn>"),
    ("help pages with right Shift", "<F1><RShift><PgDn>"),
]


def random_cases(seed, count):
    rng = random.Random(seed)
    cases = []
    for i in range(count):
        def point():
            return ((rng.randrange(90), rng.randrange(60), rng.randrange(60), rng.choice("NS")),
                    (rng.randrange(180), rng.randrange(60), rng.randrange(60), rng.choice("EW")))
        keys = stations(point(), point())
        if rng.random() < 0.3:
            keys += at_row("frequency", f"{rng.randrange(30, 100000):6d}")
        if rng.random() < 0.3:
            keys += at_row("azimuth", f"{rng.randrange(360):03d}:{rng.randrange(60):02d}:00")
            keys += at_row("distance", f"{rng.randrange(1, 20000):5d}")
        cases.append((f"random {seed}/{i}", keys))
    return cases


def compare(name, web, native, failures):
    """Any difference fails: the web build computes with the same 80-bit type as the native one."""
    if web == native:
        print(f"ok    {name}")
        return
    print(f"DIFF  {name}")
    for row, (w, n) in enumerate(zip(web, native)):
        if w != n:
            print(f"  row {row:2d} web:    {w}\n         native: {n}")
    if len(web) != len(native):
        print(f"  rows: web {len(web)}, native {len(native)}")
    failures.append(name)


def test_menu_texts(page, brelix, failures):
    """Every text of the Menu as the native build shows it, on worked examples and random cases."""
    config = None
    with tempfile.TemporaryDirectory() as d:
        native_run(brelix, stations(((60, 10, 0, "N"), (24, 56, 0, "E")),
                                    ((59, 20, 0, "N"), (18, 3, 0, "E"))) +
                   "<A-F11>Helsinki<Enter><F3><F5>", d, screen=False)
        with open(os.path.join(d, "BRELIX.CFG"), encoding="latin-1") as f:
            config = f.read().replace("\r\n", "\n")
    cases = [(n, k, None) for n, k in WORKED + random_cases(15, 24)]
    cases.append(("loaded BRELIX.CFG", "<F7>", config))
    cases.append(("BRELIX.CFG then keys", "<F3>" + at_row("frequency", "  2320"), config))
    for name, keys, cfg in cases:
        page.clear_storage()
        with tempfile.TemporaryDirectory() as d:
            if cfg is not None:
                with open(os.path.join(d, "BRELIX.CFG"), "w", encoding="latin-1", newline="\r\n") as f:
                    f.write(cfg)
                page.open()
                page.put_file("BRELIX.CFG", cfg)
            page.open()
            page.type(keys)
            compare(name, page.screen(), blank_clock(native_run(brelix, keys, d)), failures)


def picture_differences(shown, width, height, rows):
    """How the canvas differs from the PNG's rows, the clock's cells aside."""
    if (shown["w"], shown["h"]) != (width, height):
        return [f"canvas {shown['w']}x{shown['h']}, PNG {width}x{height}"]
    text_rows = 30 if height - 2 * BORDER_PX == 480 else 25  # mode 12h, else the text mode
    clock_top = BORDER_PX + (height - 2 * BORDER_PX) // text_rows * (text_rows - 1)
    for y in range(height):
        a, b = bytearray(shown["rows"][y]), bytearray(rows[y])
        if clock_top <= y < height - BORDER_PX:
            for x in range(BORDER_PX + 71 * 8, BORDER_PX + 79 * 8):
                a[3 * x:3 * x + 3] = b[3 * x:3 * x + 3]
        if a != b:
            return [f"pixel line {y} differs"]
    return []


def test_pixels(page, brelix, failures):
    """The canvas holds the headless host's PNG, the clock aside, shown at a whole factor, crisp,
    on the border's colour."""
    for name, keys in [("Menu picture", ""), ("help picture", "<F1>")]:
        page.clear_storage()
        page.open()
        page.type(keys)
        page.screen()
        with tempfile.TemporaryDirectory() as d:
            png = os.path.join(d, "screen.png")
            native_run(brelix, keys, d, screen=False, png=png)
            width, height, rows = read_png(png)
        # The cursor blinks in real time: the page shows the headless picture in one phase.
        deadline = time.monotonic() + 3
        while True:
            shown = page.canvas()
            problems = picture_differences(shown, width, height, rows)
            if not problems or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        scale = shown["cssW"] / width
        if scale != int(scale) or shown["cssH"] != height * scale:
            problems.append(f"shown at {shown['cssW']}x{shown['cssH']}, not a whole factor")
        if shown["rendering"] not in ("pixelated", "crisp-edges"):
            problems.append(f"image-rendering {shown['rendering']}")
        r, g, b = rows[0][0], rows[0][1], rows[0][2]
        if shown["background"] != f"rgb({r}, {g}, {b})":
            problems.append(f"page background {shown['background']}, border rgb({r}, {g}, {b})")
        print(("ok    " if not problems else "FAIL  ") + name + "".join("\n  " + p for p in problems))
        if problems:
            failures.append(name)


def test_files(page, brelix, failures):
    """F5 keeps the Menu in the browser's storage: a reload and F7 give it back, and the browser
    neither reloads on F5 nor takes F1, F3, F7, F11, F12 for itself."""
    page.clear_storage()
    first = stations(((50, 5, 0, "N"), (14, 25, 0, "E")), ((48, 12, 0, "N"), (16, 22, 0, "E")))
    page.open()
    page.browser.evaluate("window.stillThisPage = true")
    page.type(first + "<F5>")
    page.screen()
    if page.browser.evaluate("window.stillThisPage") is not True:
        print("FAIL  F5 reloaded the page")
        failures.append("F5 stays in the page")
        return
    with tempfile.TemporaryDirectory() as d:
        native_run(brelix, first + "<F5>", d, screen=False)
        expected = blank_clock(native_run(brelix, "<F7>", d))
        page.open()  # a reload
        page.type("<F7>")
        compare("F5, reload, F7", page.screen(), expected, failures)
        page.type("<F1><Esc><F3><F3><F3><F11><Esc><F12><Esc>")
        compare("F1 F3 F11 F12 reach BRELIX", page.screen(),
                blank_clock(native_run(brelix, "<F7><F1><Esc><F3><F3><F3><F11><Esc><F12><Esc>", d)),
                failures)


def test_help_document(page, brelix, failures):
    """S in the help pages writes BRELIX.DOC, which the page offers as a download."""
    page.clear_storage()
    page.open()
    with tempfile.TemporaryDirectory() as d, tempfile.TemporaryDirectory() as downloads:
        page.type("<F1>S")
        compare("help pages after S", page.screen(), blank_clock(native_run(brelix, "<F1>S", d)),
                failures)
        page.browser.call("Page.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        page.browser.wait_for("!document.getElementById('doc').hidden", 10, "the download link")
        page.browser.evaluate("document.getElementById('doc').click()")
        target = os.path.join(downloads, "BRELIX.DOC")
        deadline = time.monotonic() + 20
        while not os.path.exists(target) and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(0.3)
        with open(os.path.join(d, "BRELIX.DOC"), "rb") as f:
            native_doc = f.read()
        got = open(target, "rb").read() if os.path.exists(target) else None
        if got == native_doc:
            print("ok    BRELIX.DOC download")
        else:
            print("FAIL  BRELIX.DOC download: " +
                  ("nothing downloaded" if got is None else f"{len(got)} bytes, native "
                   f"{len(native_doc)}"))
            failures.append("BRELIX.DOC download")


def test_storage_failure(page, brelix, failures):
    """Without the browser's storage a save fails as it does on a full disk."""
    page.clear_storage()
    script = page.browser.call("Page.addScriptToEvaluateOnNewDocument", source=(
        "Object.defineProperty(window, 'indexedDB', {get() { throw new Error('no storage'); }});"))
    try:
        page.open()
        keys = at_row("frequency", "  1296") + "<F5>"
        page.type(keys)
        with tempfile.TemporaryDirectory() as d:
            expected = blank_clock(native_run(brelix, keys, d, extra=["--free-clusters", "0"]))
        compare("a save without storage fails", page.screen(), expected, failures)
    finally:
        page.browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script["identifier"])


def test_end_and_again(page, brelix, failures):
    """Alt-X ends BRELIX with a page that says so and starts it again."""
    page.clear_storage()
    page.open()
    page.type("<A-x>")
    page.browser.wait_for("brelix.hasEnded", 10, "the end")
    said = page.browser.evaluate("document.getElementById('ended').hidden ? '' : "
                                 "document.getElementById('ended').innerText")
    page.browser.evaluate("document.getElementById('again').click()")
    page.browser.wait_for("window.brelix !== undefined && !brelix.hasEnded && "
                          "brelix.screenText.length > 0 && brelix.waitingForKey", 60, "a new start")
    with tempfile.TemporaryDirectory() as d:
        again = page.screen() == blank_clock(native_run(brelix, "", d))
    if "BRELIX has ended" in said and again:
        print("ok    Alt-X ends, and BRELIX starts again")
    else:
        print(f"FAIL  Alt-X: end page {said!r}, started again with the Menu: {again}")
        failures.append("Alt-X")


def test_tone(page, brelix, failures):
    """A refused value beeps through Web Audio: a square wave that starts and stops again."""
    page.clear_storage()
    page.open()
    page.type("<Home> 95:00:00 N<Enter>")
    started = page.browser.wait_for("brelix.toneStarts > 0", 10, "the beep") and True
    page.screen()
    hz = page.browser.evaluate("brelix.toneHz")
    stopped = page.browser.evaluate("!brelix.toneSounding()")
    kind = page.browser.evaluate("brelix.toneKind()")
    pit_hz = 1193182 / 0x05A0  # the timer's clock over the divisor of the error beep
    if started and abs(hz - pit_hz) < 0.01 and stopped and kind == "square":
        print(f"ok    the beep: a {kind} wave at {hz:.1f} Hz, then silence")
    else:
        print(f"FAIL  the beep: started {started}, {hz} Hz, {kind}, stopped {stopped}")
        failures.append("beep")


def test_idle_cpu(page, brelix, failures):
    """A page that waits for a key gives the processor back: far from a busy loop."""
    page.clear_storage()
    page.open()
    page.screen()
    page.browser.call("Performance.enable")

    def busy_s():
        metrics = page.browser.call("Performance.getMetrics")["metrics"]
        return {m["name"]: m["value"] for m in metrics}["TaskDuration"]

    start, t0 = busy_s(), time.monotonic()
    time.sleep(4)
    share = (busy_s() - start) / (time.monotonic() - t0)
    print(f"{'ok   ' if share < 0.10 else 'FAIL '} idle page: {100 * share:.2f}% of a core")
    if share >= 0.10:
        failures.append("idle CPU")


# --- A phone and a tablet: device emulation with touch ---------------------------------------

PHONE_SIZES = [("portrait", 412, 915), ("small portrait", 360, 640), ("landscape", 915, 412)]
# Every key the Menu reads, in the order of its key-hint lines.
BAR_KEYS = ["F1", "F3", "F5", "F7", "F9", "F11", "F12", "Alt-F11", "Alt-F12", "Tab",
            "\u21e7Tab", "\u2190", "\u2191", "\u2193", "\u2192", "Enter", "Esc", "Home", "End",
            "Del", "Ins", "\u232b", "Alt-X"]
MENU_BOX = (21, 8, 57, 25)  # its labels and values: first and last column, first and last row
LEAST_ROW_PX = 14


def emulate_phone(page, width, height):
    page.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                      deviceScaleFactor=2.625, mobile=True)
    page.browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def end_phone(page):
    page.browser.call("Emulation.clearDeviceMetricsOverride")
    page.browser.call("Emulation.setTouchEmulationEnabled", enabled=False)


def layout(page):
    """Where the canvas and the key bar stand on the page, in CSS pixels."""
    return page.browser.evaluate("""(() => {
        const box = (e) => { const r = e.getBoundingClientRect();
                             return {left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                                     width: r.width, height: r.height}; };
        const c = document.getElementById('screen');
        const bar = document.getElementById('keys');
        const toggle = document.getElementById('view-toggle');
        return {canvas: box(c), w: c.width, h: c.height, barShown: !bar.hidden,
                view: box(document.getElementById('view')), toggle: box(toggle),
                toggleShown: !toggle.hidden, toggleText: toggle.textContent,
                keys: [...bar.querySelectorAll('button')].map((b) => ({text: b.textContent,
                                                                       ...box(b)})),
                viewW: document.documentElement.clientWidth, viewH: window.innerHeight,
                rendering: getComputedStyle(c).imageRendering};
    })()""")


def tap(page, x, y):
    page.browser.call("Input.dispatchTouchEvent", type="touchStart",
                      touchPoints=[{"x": x, "y": y}])
    page.browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def tap_cell(page, column, row):
    """A tap on the middle of a text cell of the screen."""
    shown = layout(page)
    scale = shown["canvas"]["width"] / shown["w"]
    tap(page, shown["canvas"]["left"] + (BORDER_PX + column * 8 + 4) * scale,
        shown["canvas"]["top"] + (BORDER_PX + row * 16 + 8) * scale)


def shown_cells(shown):
    """The cells that the view shows whole, and the height of a row in CSS pixels: first and
    last column, first and last row."""
    c, v = shown["canvas"], shown["view"]
    scale = c["width"] / shown["w"]
    left = max(v["left"], 0)
    top = max(v["top"], 0)
    right = min(v["right"], shown["viewW"])
    bottom = min(v["bottom"], shown["viewH"])
    first_column = math.ceil(((left - c["left"]) / scale - BORDER_PX) / 8 - 0.01)
    last_column = math.floor(((right - c["left"]) / scale - BORDER_PX) / 8 + 0.01) - 1
    first_row = math.ceil(((top - c["top"]) / scale - BORDER_PX) / 16 - 0.01)
    last_row = math.floor(((bottom - c["top"]) / scale - BORDER_PX) / 16 + 0.01) - 1
    return (first_column, first_row, last_column, last_row), 16 * scale


def tap_toggle(page):
    shown = layout(page)
    t = shown["toggle"]
    tap(page, (t["left"] + t["right"]) / 2, (t["top"] + t["bottom"]) / 2)


def tap_key(page, label):
    for key in layout(page)["keys"]:
        if key["text"] == label:
            tap(page, (key["left"] + key["right"]) / 2, (key["top"] + key["bottom"]) / 2)
            return
    raise RuntimeError(f"no on-screen key {label}")


def check_phone_layout(shown, width, height, part, problems):
    """The view within the phone's viewport, the keys below it, each large enough for a finger;
    upright, the Menu's box at least LEAST_ROW_PX a row (`part`), else the whole screen."""
    c, v, view = shown["canvas"], shown["view"], (shown["viewW"], shown["viewH"])
    if view != (width, height):
        problems.append(f"the page's viewport is {view}, not the phone's {width}x{height}")
    if v["left"] < -0.5 or v["top"] < -0.5 or v["right"] > view[0] + 0.5 or \
            v["bottom"] > view[1] + 0.5 or v["width"] < 1:
        problems.append(f"the view stands at {v}, not within the viewport {view}")
    cells, row_px = shown_cells(shown)
    if part:
        box = MENU_BOX
        if not (cells[0] <= box[0] and cells[1] <= box[1] and cells[2] >= box[2] and
                cells[3] >= box[3]):
            problems.append(f"the view shows the cells {cells}, not the Menu's box {box}")
        if row_px < LEAST_ROW_PX:
            problems.append(f"the Menu's rows are {row_px:.1f} CSS px high")
        if not shown["toggleShown"] or shown["toggleText"] != "Whole screen":
            problems.append("no button for the whole screen")
    elif not (cells[0] <= 0 and cells[1] <= 0 and cells[2] >= 79 and cells[3] >= 29):
        problems.append(f"the whole screen is not in view: the cells {cells}")
    if not shown["barShown"]:
        problems.append("the on-screen keys are hidden on a phone")
    labels = [k["text"] for k in shown["keys"]]
    if labels != BAR_KEYS:
        problems.append(f"the on-screen keys are {labels}")
    for key in shown["keys"]:
        if key["width"] < 44 or key["height"] < 44:
            problems.append(f"the key {key['text']} is {key['width']}x{key['height']}")
        if key["top"] < v["bottom"] - 0.5 or key["bottom"] > view[1] + 0.5 or \
                key["left"] < 0 or key["right"] > view[0] + 0.5:
            problems.append(f"the key {key['text']} is not in view below the screen")
    if shown["rendering"] in ("pixelated", "crisp-edges") and c["width"] < shown["w"]:
        problems.append("the screen is shrunk with crisp pixels, not smoothed")


def test_phone(page, brelix, failures):
    """On a phone's screen, upright and sideways: upright, the Menu's box large enough to read,
    with a button for the whole screen, sideways the whole screen, and the on-screen keys in
    view, each large enough for a finger; a tap on a row moves the cursor there, the on-screen
    F3 changes the unit, and the soft keyboard's text, also what it composes, reaches the field
    it types in, in both views. Upright, the view follows the list of places to the entry
    picked, and both stations are set from it with the on-screen keys."""
    with tempfile.TemporaryDirectory() as d:
        after_tap = blank_clock(native_run(brelix, "<click 30 14>", d))
        after_f3 = blank_clock(native_run(brelix, "<click 30 14><F3>", d))
        typed = blank_clock(native_run(brelix, "<click 30 14><F3><click 44 9> 51<Enter>", d))
        whole_tap = blank_clock(native_run(
            brelix, "<click 30 14><F3><click 44 9> 51<Enter><click 30 20>", d))
        whole_typed = blank_clock(native_run(
            brelix, "<click 30 14><F3><click 44 9> 51<Enter><click 30 20><click 44 13> 40<Enter>",
            d))
        picked = blank_clock(native_run(
            brelix, "<click 30 14><F3><click 44 9> 51<Enter><click 30 20><click 44 13> 40<Enter>"
                    "<F11><Down><Down><Enter><F12><Right><Right><Down><Enter>", d))
        list_right = blank_clock(native_run(brelix, "<F12><Right><Right>", d))
    for name, width, height in PHONE_SIZES:
        problems = []
        upright = height > width
        emulate_phone(page, width, height)
        try:
            page.clear_storage()
            page.open()
            page.screen()
            check_phone_layout(layout(page), width, height, upright, problems)
            tap_cell(page, 30, 14)
            if page.screen() != after_tap:
                problems.append("a tap on station B's locator row did not move the cursor there")
            tap_key(page, "F3")
            if page.screen() != after_f3:
                problems.append("the on-screen F3 did not change the unit")
            tap_cell(page, 44, 9)
            page.settle_keys()
            focused = page.browser.evaluate("document.activeElement.id")
            # Typed text, then a character composed as a phone's keyboard composes a word: it
            # is typed once, when the composition is committed.
            page.browser.call("Input.insertText", text=" 5")
            page.browser.call("Input.imeSetComposition", text="1", selectionStart=1,
                              selectionEnd=1)
            page.browser.call("Input.insertText", text="1")
            tap_key(page, "Enter")
            if page.screen() != typed:
                problems.append(f"the soft keyboard's \" 5\", a composed \"1\" and Enter did "
                                f"not commit the latitude (the focus was on {focused!r})")
            if upright:
                check_upright_views(page, width, height, whole_tap, whole_typed, picked,
                                    list_right, problems)
        finally:
            end_phone(page)
        print(("ok    " if not problems else "FAIL  ") + f"a phone, {name} ({width}x{height})" +
              "".join("\n  " + p for p in problems))
        if problems:
            failures.append(f"phone {name}")


def check_upright_views(page, width, height, whole_tap, whole_typed, picked, list_right,
                        problems):
    """Upright: the button shows the whole screen, where taps and the soft keyboard work too,
    and back; the view follows the list of places; F11 and F12 set both stations from it."""
    tap_toggle(page)
    page.screen()
    shown = layout(page)
    check_phone_layout(shown, width, height, False, problems)
    if shown["toggleText"] != "Menu":
        problems.append(f"the button reads {shown['toggleText']!r} on the whole screen")
    tap_cell(page, 30, 20)
    if page.screen() != whole_tap:
        problems.append("a tap on the whole screen did not move the cursor")
    tap_cell(page, 44, 13)
    page.settle_keys()
    page.browser.call("Input.insertText", text=" 40")
    tap_key(page, "Enter")
    if page.screen() != whole_typed:
        problems.append("the soft keyboard's \" 40\" and Enter on the whole screen did not "
                        "commit station B's latitude")
    tap_toggle(page)
    page.screen()
    check_phone_layout(layout(page), width, height, True, problems)
    for key in ("F11", "\u2193", "\u2193", "Enter", "F12", "\u2192", "\u2192"):
        tap_key(page, key)
    if page.screen() != list_right:
        problems.append("the on-screen F12 did not show the list of places")
    cells, row_px = shown_cells(layout(page))
    # Two columns of the list to the right of the first: the entry in its third column.
    if not (cells[0] <= 41 and cells[2] >= 59 and cells[1] <= 4 <= cells[3]):
        problems.append(f"the view shows the cells {cells}, not the entry picked (41..59, 4)")
    if row_px < LEAST_ROW_PX:
        problems.append(f"the list's rows are {row_px:.1f} CSS px high")
    tap_key(page, "\u2193")
    tap_key(page, "Enter")
    if page.screen() != picked:
        problems.append("F11 and F12 with the on-screen keys did not set both stations")
    shown = layout(page)
    cells, _ = shown_cells(shown)
    if cells[0] > MENU_BOX[0] or cells[2] < MENU_BOX[2]:
        problems.append(f"back on the Menu the view shows the cells {cells}")


def test_desktop_keys(page, brelix, failures):
    """On a desktop (no touch screen) the key bar is hidden until the toggle shows it, and a
    mouse's click and wheel reach the program as a tap does."""
    page.clear_storage()
    page.open()
    page.screen()
    problems = []
    if layout(page)["barShown"]:
        problems.append("the on-screen keys show on a desktop")
    page.browser.evaluate("document.getElementById('keys-toggle').click()")
    if not layout(page)["barShown"]:
        problems.append("the toggle did not show the on-screen keys")
    page.browser.evaluate("document.getElementById('keys-toggle').click()")
    shown = layout(page)
    scale = shown["canvas"]["width"] / shown["w"]
    x = shown["canvas"]["left"] + (BORDER_PX + 30 * 8 + 4) * scale
    y = shown["canvas"]["top"] + (BORDER_PX + 14 * 16 + 8) * scale
    for kind in ("mousePressed", "mouseReleased"):
        page.browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                          clickCount=1)
    page.browser.call("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y, deltaX=0,
                      deltaY=100)
    with tempfile.TemporaryDirectory() as d:
        if page.screen() != blank_clock(native_run(brelix, "<click 30 14><Down>", d)):
            problems.append("a click on row 14 and a turn of the wheel did not move the cursor")
    print(("ok    " if not problems else "FAIL  ") + "the desktop: keys hidden, mouse and wheel" +
          "".join("\n  " + p for p in problems))
    if problems:
        failures.append("desktop keys")


def test_offline(page, brelix, failures):
    """After one visit the page starts with no network, from its service worker's cache."""
    server, url = serve(page.web_dir)
    offline = Page(page.browser, url)
    problems = []
    try:
        offline.clear_storage()
        offline.open()
        page.browser.wait_for("navigator.serviceWorker.controller !== null", 30,
                              "the service worker to take the page")
        files = page.browser.evaluate(
            "caches.keys().then((names) => Promise.all(names.map((n) => caches.open(n).then("
            "(c) => c.keys().then((k) => [n, k.map((r) => new URL(r.url).pathname)])))))")
        server.terminate()
        server.wait()
        page.browser.call("Network.enable")
        page.browser.call("Network.emulateNetworkConditions", offline=True, latency=0,
                          downloadThroughput=-1, uploadThroughput=-1)
        offline.open()
        with tempfile.TemporaryDirectory() as d:
            if offline.screen() != blank_clock(native_run(brelix, "", d)):
                problems.append("the Menu is not shown after a reload without the network")
        if len(files) != 1 or not files[0][0].startswith("brelix-") or \
                "/index.wasm" not in files[0][1]:
            problems.append(f"the caches hold {files}")
    finally:
        page.browser.call("Network.emulateNetworkConditions", offline=False, latency=0,
                          downloadThroughput=-1, uploadThroughput=-1)
        if server.poll() is None:
            server.terminate()
            server.wait()
        offline.clear_storage()
    print(("ok    " if not problems else "FAIL  ") + "offline: the Menu from the cache" +
          "".join("\n  " + p for p in problems))
    if problems:
        failures.append("offline")


GROUPS = {"menu": test_menu_texts, "pixels": test_pixels, "files": test_files,
          "help": test_help_document, "storage": test_storage_failure,
          "end": test_end_and_again, "tone": test_tone, "idle": test_idle_cpu,
          "phone": test_phone, "desktop": test_desktop_keys, "offline": test_offline}


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    web_dir, brelix = sys.argv[1], sys.argv[2]
    groups = sys.argv[3:] or list(GROUPS)
    chromium = devtools.find_chromium()
    if chromium is None:
        skip("chromium is not installed")
    if not os.path.exists(os.path.join(web_dir, "index.html")):
        skip(f"no web build in {web_dir} (emscripten is not installed)")
    server, url = serve(web_dir)
    browser = devtools.Browser(chromium)
    failures = []
    try:
        page = Page(browser, url)
        page.web_dir = web_dir
        for group in groups:
            GROUPS[group](page, brelix, failures)
    finally:
        browser.quit()
        server.terminate()
        server.wait()
    if failures:
        print(f"{len(failures)} of the browser checks failed: " + ", ".join(failures))
        return 1
    print("the page shows what the native build shows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
