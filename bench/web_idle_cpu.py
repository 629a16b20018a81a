#!/usr/bin/env python3
"""What waiting for a key costs in a browser: the CPU time of headless chromium's processes (the
page's renderer, the GPU process that composites, the browser) while the page of build/web waits
on the Menu with nothing typed, and the page's main-thread task time (the DevTools TaskDuration
metric) over the same stretch (10 s unless told); beside it, the same browser with an empty page,
its own floor, and with a page that only blinks one cell as the Menu's cursor blinks (on and off
every three ticks, on a canvas of the Menu's size drawn as the page draws it): what any page
that shows the Menu as it changes pays at the least. Each page gets a browser of its own, started afresh and left to settle before the
stretch begins, so that neither page pays for the browser's start; the pages take turns, round
after round, and the medians are compared. Several web folders (a build before and after a
change) are measured side by side in the same run.
Usage: bench/web_idle_cpu.py [--seconds S] [--rounds N] [WEB_DIR ...]"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "web"))
import browser_test  # noqa: E402
import devtools  # noqa: E402

SETTLE_S = 3  # after the page is ready: the browser's own start-up work dies down
EMPTY = "an empty page"
BLINK = "a blinking cell alone"

# The canvas as the page has it (the picture with its border, twice its size in this window),
# and one cell that turns on and off at each third tick of the clock.
BLINK_PAGE = """<!DOCTYPE html>
<html><body style="margin:0;height:100%;background:#000;display:flex;align-items:center;
justify-content:center;overflow:hidden">
<canvas id="screen" width="672" height="512"
 style="width:1344px;height:1024px;image-rendering:pixelated"></canvas>
<script>
const context = document.getElementById('screen').getContext('2d',
    {alpha: false, desynchronized: true});
const cell = new ImageData(8, 16);
const kTicksPerMs = 1193182 / 65536 / 1000;
let on = false;
function blink() {
  on = !on;
  cell.data.fill(on ? 255 : 0);
  context.putImageData(cell, 16 + 44 * 8, 16 + 9 * 16);
  const tick = Date.now() * kTicksPerMs;
  setTimeout(blink, ((Math.floor(tick / 3) + 1) * 3 - tick) / kTicksPerMs);
}
blink();
</script></body></html>
"""


def cpu_s(profile):
    """CPU seconds of each of the browser's processes (found by their profile folder), by pid,
    with its kind."""
    processes = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace")
            if profile not in command:
                continue
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        kind = ("renderer" if "--type=renderer" in command else
                "gpu" if "--type=gpu-process" in command else
                "browser" if "--type=" not in command else "other")
        ticks = int(fields[11]) + int(fields[12])
        processes[pid] = (kind, ticks / os.sysconf("SC_CLK_TCK"))
    return processes


def metrics(browser):
    return {m["name"]: m["value"] for m in browser.call("Performance.getMetrics")["metrics"]}


def measure(chromium, web, seconds, blink_folder):
    """Shares of one core in percent: the processes by kind, and the page's main thread."""
    browser = devtools.Browser(chromium)
    server = None
    try:
        if web is None:
            browser.navigate("about:blank")
        elif web == BLINK:
            server, url = browser_test.serve(blink_folder)
            browser.navigate(url)
        else:
            server, url = browser_test.serve(web)
            page = browser_test.Page(browser, url)
            page.clear_storage()
            page.open()
            page.screen()
        time.sleep(SETTLE_S)
        browser.call("Performance.enable")
        before, first, start = cpu_s(browser.profile), metrics(browser), time.monotonic()
        time.sleep(seconds)
        after, last, elapsed = cpu_s(browser.profile), metrics(browser), time.monotonic() - start
    finally:
        browser.quit()
        if server:
            server.terminate()
            server.wait()
    shares = {}
    # A process that ended in the stretch is left out; one that began counts from nothing.
    for pid, (kind, used) in after.items():
        shares[kind] = shares.get(kind, 0) + 100 * (used - before.get(pid, (kind, 0))[1]) / elapsed
    task = 100 * (last["TaskDuration"] - first["TaskDuration"]) / elapsed
    script = 100 * (last["ScriptDuration"] - first["ScriptDuration"]) / elapsed
    return shares, task, script


def show(label, shares, task, script):
    parts = ", ".join(f"{k} {v:.2f}%" for k, v in sorted(shares.items()) if k != "other")
    print(f"{label:<28} {sum(shares.values()):5.2f}% of one core ({parts}); "
          f"main thread {task:.2f}% (scripts {script:.2f}%)", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("web", nargs="*", default=[os.path.join(root, "build", "web")])
    args = parser.parse_args()
    chromium = devtools.find_chromium()
    missing = [w for w in args.web if not os.path.exists(os.path.join(w, "index.html"))]
    if chromium is None or missing:
        print("needs chromium and the web build (make web)")
        return 1
    blink_folder = tempfile.mkdtemp(prefix="brelix-blink-")
    with open(os.path.join(blink_folder, "index.html"), "w") as f:
        f.write(BLINK_PAGE)
    pages = [(EMPTY, None), (BLINK, BLINK)] + [(f"BRELIX on the Menu, {os.path.basename(os.path.normpath(w))}"
                                if len(args.web) > 1 else "BRELIX waiting on the Menu", w)
                               for w in args.web]
    totals = {label: [] for label, _ in pages}
    tasks = {label: [] for label, _ in pages}
    for round_number in range(1, args.rounds + 1):
        print(f"round {round_number}")
        for label, web in pages:
            shares, task, script = measure(chromium, web, args.seconds, blink_folder)
            show("  " + label, shares, task, script)
            totals[label].append(sum(shares.values()))
            tasks[label].append(task)
    shutil.rmtree(blink_folder)
    floor = statistics.median(totals[EMPTY])
    print(f"medians of {args.rounds} rounds of {args.seconds:g} s")
    for label, _ in pages:
        total = statistics.median(totals[label])
        ratio = f", {total / floor:.1f} x the empty page" if label != EMPTY and floor > 0 else ""
        print(f"  {label:<26} {total:5.2f}% of one core{ratio}; "
              f"main thread {statistics.median(tasks[label]):.2f}%")
    return 0


if __name__ == "__main__":
    sys.exit(main())
