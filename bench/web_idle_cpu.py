#!/usr/bin/env python3
"""What waiting for a key costs in a browser: the CPU time of headless chromium's processes (the
page's renderer, the GPU process that composites, the browser) while the page of build/web waits
on the Menu with nothing typed, over a stretch of time (10 s unless told); and, beside it, the
same browser with an empty page, its own floor. The target is under 1% of one core.
Usage: bench/web_idle_cpu.py [WEB_DIR] [SECONDS]"""

import os
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "web"))
import browser_test  # noqa: E402
import devtools  # noqa: E402


def cpu_s(profile):
    """CPU seconds of the browser's processes by kind, found by their profile folder."""
    totals = {}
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
        totals[kind] = totals.get(kind, 0) + ticks / os.sysconf("SC_CLK_TCK")
    return totals


def measure(browser, seconds):
    before, start = cpu_s(browser.profile), time.monotonic()
    time.sleep(seconds)
    after, elapsed = cpu_s(browser.profile), time.monotonic() - start
    return {k: 100 * (after[k] - before.get(k, 0)) / elapsed for k in after}


def show(label, shares):
    parts = ", ".join(f"{k} {v:.2f}%" for k, v in sorted(shares.items()) if k != "other")
    print(f"{label:<28} {sum(shares.values()):5.2f}% of one core ({parts})")


def main():
    web = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "web")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    chromium = devtools.find_chromium()
    if chromium is None or not os.path.exists(os.path.join(web, "index.html")):
        print("needs chromium and the web build (make web)")
        return 1
    server, url = browser_test.serve(web)
    browser = devtools.Browser(chromium)
    try:
        page = browser_test.Page(browser, url)
        page.clear_storage()
        page.open()
        page.screen()
        show("BRELIX waiting on the Menu", measure(browser, seconds))
        browser.call("Performance.enable")
        metrics = lambda: {m["name"]: m["value"] for m in
                           browser.call("Performance.getMetrics")["metrics"]}
        first, start = metrics(), time.monotonic()
        time.sleep(seconds)
        last, elapsed = metrics(), time.monotonic() - start
        print(f"{'  the page main thread':<28} "
              f"{100 * (last['TaskDuration'] - first['TaskDuration']) / elapsed:5.2f}% "
              f"(scripts {100 * (last['ScriptDuration'] - first['ScriptDuration']) / elapsed:.2f}%)")
        browser.navigate("about:blank")
        time.sleep(1)
        show("an empty page", measure(browser, seconds))
    finally:
        browser.quit()
        server.terminate()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
