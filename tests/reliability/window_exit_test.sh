#!/usr/bin/env bash
# The exit handler's run-time error path in the window host: BRELIX in a window on a virtual X
# display (Xvfb) with memory for its city list that cannot be had (an allocation made to fail),
# a run-time error at start-up. The window must show the same crash report as the
# headless host draws, wait for a key, and then end the program (exit status 5) and close.
# Exit status 77 (a skip) only when a tool cannot be had.
# Usage: window_exit_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
. "$(dirname "$0")/../support/window_test.sh"
start_virtual_display

# The executable and its host modules with a city file beside them, in a directory of the
# test's own.
cp "$brelix" "$work/brelix"
cp "$(dirname "$brelix")"/brelix-*.so "$work/"
printf '{ places\r\nAlpha 1:00 N 2:00 E\r\nBeta 3:00 S 4:00 W\r\n' > "$work/CITYDATA.TXT"

# The report as the headless host draws it (its picture has a 16-pixel border); the clock's
# cells are left out.
clock_box="560,464 639,479"
(cd "$work" && ./brelix --headless --fail-allocation --keys /dev/null --screenshot "$work/headless.png") >/dev/null 2>&1
[ -s "$work/headless.png" ] || fail "the headless run made no picture"
cut_out "$work/headless.png" 640x480+16+16 "$work/expected.png" "$clock_box"

open_window "$work" ./brelix --window --scale 1 --fail-allocation
window_shows "$work/expected.png" 640x480+0+0 "$clock_box" \
  || fail "the window's report differs from the headless one in $difference pixels"
kill -0 "$brelix_pid" 2>/dev/null || fail "the report did not wait for a key"

xdotool key x
wait_end "the key after the report" 5  # a run-time error
[ -z "$(xdotool search --onlyvisible --name '^BRELIX$' 2>/dev/null)" ] || fail "the window stayed open"
echo "PASS"
