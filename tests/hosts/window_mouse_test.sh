#!/usr/bin/env bash
# The window host's mouse as a user meets it: BRELIX in a window on a virtual X display (Xvfb),
# clicked and scrolled with xdotool, at the window's first size and in a larger window (the
# screen centred in a border); each time the window must show, pixel for pixel inside the
# 640x480 screen, the headless host's picture after the keys a user would press instead. The
# clock and the blinking cursor's cell are left out. Exit status 77 (a skip) only when a tool
# cannot be had.
# Usage: window_mouse_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -f "$work/window.log" ] && { echo "--- window's output:"; tail -20 "$work/window.log"; }; exit 1; }
for tool in Xvfb xdotool import compare convert; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh test installs it)"
done

work=$(mktemp -d)
. "$(dirname "$0")/../support/virtual_display.sh"
trap 'stop_window_session; rm -rf "$work"' EXIT
start_virtual_display
clock_box="560,464 639,479"  # the clock: columns 70 to 78 of row 29

# The headless picture after key script $1 into $work/$2.png, its screen cut out of the border
# with the cursor's cell (column 45 of row $3) and the clock blacked out.
expected() {
  local keys=$1 name=$2 row=$3
  mkdir -p "$work/headless"
  (cd "$work/headless" && printf '%s' "$keys" | "$brelix" --headless --screenshot "$work/$name-full.png") ||
    fail "the headless run of $keys failed"
  cursor_box="360,$((row * 16)) 367,$((row * 16 + 15))"
  cut_out "$work/$name-full.png" 640x480+16+16 "$work/$name.png" "$cursor_box" "$clock_box"
}

# Clicks (button 1) or scrolls (button 5, the wheel towards the user) at the middle of text
# cell ($2, $3) of a screen shown from pixel ($4, $5) of the window.
press() {
  local button=$1 column=$2 row=$3 left=$4 top=$5
  xdotool mousemove --window "$window" $((left + column * 8 + 4)) $((top + row * 16 + 8)) \
    click "$button"
}

# Fails unless the window soon shows picture $2, the screen cut out from pixel ($3, $4) of the
# window with the cursor's cell of row $5 and the clock blacked out; $1 says after what.
shows() {
  local when=$1 picture=$2 left=$3 top=$4 row=$5
  window_shows "$picture" "640x480+$left+$top" "360,$((row * 16)) 367,$((row * 16 + 15))" \
    "$clock_box" && return 0
  mkdir -p "${BRELIX_TEST_OUTPUT:-/tmp}"
  cp "$work/shot.png" "${BRELIX_TEST_OUTPUT:-/tmp}/window_mouse-ACTUAL.png"
  cp "$picture" "${BRELIX_TEST_OUTPUT:-/tmp}/window_mouse-EXPECTED.png"
  fail "$when: the window differs from the headless picture in $difference pixels (pictures in ${BRELIX_TEST_OUTPUT:-/tmp})"
}

expected "" start 9
expected "<Down><Down><Down><Down><Down>" row 14
expected "<Down><Down><Down><Down><Down><F3>" unit 14
expected "<Down><Down><Down><Down><Down><F3><Down>" wheel 15
expected "<Down><Down><Down><Down><Down><F3><Down><Up><Up><Up><Up><Up><Up>" above 9

open_window "$work/headless" "$brelix" --window --scale 1
# The Menu first: a click before the program has drawn it lands on an empty screen, which has
# nothing to click (a slow start, as a sanitizer build's on a busy machine, lost the click).
shows "the Menu at start" "$work/start.png" 0 0 9
# A click on station B's locator label moves the cursor to its row.
press 1 30 14 0 0
shows "a click on row 14" "$work/row.png" 0 0 14

# A larger window: the screen in the middle of it, the rest border.
# Each press waits for the picture it leads to, so the window has painted its new size before
# the next one.
xdotool windowsize --sync "$window" 900 700
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
left=$(((${geometry%x*} - 640) / 2))
top=$(((${geometry#*x} - 480) / 2))
shows "the screen centred in a larger window ($geometry)" "$work/row.png" "$left" "$top" 14
press 1 30 5 "$left" "$top"  # "F3 Change unit" on the hint line
shows "F3 clicked on the hint line in a larger window" "$work/unit.png" "$left" "$top" 14
press 5 30 14 "$left" "$top"
shows "the wheel in a larger window" "$work/wheel.png" "$left" "$top" 15
press 1 2 2 "$left" "$top"  # nothing: the title's row
press 1 30 9 "$left" "$top"
shows "a click on row 9 after one on nothing" "$work/above.png" "$left" "$top" 9
press 1 10 10 0 0  # the border: nothing
xdotool key alt+x
wait_end "Alt-X"
echo "PASS"
