#!/usr/bin/env python3
"""Makes docs/browser.png and docs/phone.png: BRELIX in chromium (headless), the page of build/web
with a path from London to New York typed in, as a window of 720x560 shows it, and as a phone's
screen of 412x915 CSS pixels shows it, with touch and the on-screen keys.
Usage: scripts/browser_screenshot.py [WEB_DIR]  (build/web by default; `make web` makes it)"""

import base64
import os
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "web"))
import browser_test  # noqa: E402
import devtools  # noqa: E402


def main():
    web = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "web")
    chromium = devtools.find_chromium()
    if chromium is None or not os.path.exists(os.path.join(web, "index.html")):
        print("needs chromium and the web build (make web)")
        return 1
    server, url = browser_test.serve(web)
    browser = devtools.Browser(chromium)
    try:
        for name, width, height, phone in [("browser", 720, 560, False),
                                           ("phone", 412, 915, True)]:
            browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                         deviceScaleFactor=1, mobile=phone)
            browser.call("Emulation.setTouchEmulationEnabled", enabled=phone, maxTouchPoints=5)
            page = browser_test.Page(browser, url)
            page.clear_storage()
            page.open()
            page.type(browser_test.WORKED[1][1])  # London to New York
            page.screen()
            shot = browser.call("Page.captureScreenshot", format="png")
            target = os.path.join(root, "docs", name + ".png")
            with open(target, "wb") as f:
                f.write(base64.b64decode(shot["data"]))
            print(f"wrote {target}")
    finally:
        browser.quit()
        server.terminate()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
