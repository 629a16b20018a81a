#!/usr/bin/env bash
# The window host as a user meets it: BRELIX in a window on a virtual X display (Xvfb), keys
# typed with xdotool, and a screenshot of the window that must equal, pixel for pixel inside the
# 640x480 screen, the headless host's picture after the same keys. Only the clock and the
# blinking cursor's cell are left out of the comparison. Exit status 77 (a skip) only when a
# tool cannot be had.
# Usage: window_host_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
. "$(dirname "$0")/../support/window_test.sh"
start_virtual_display

# The same keys for both hosts: F3, a latitude typed with Tab between its parts and committed,
# the help pages and back.
cat >"$work/keys.txt" <<'KEYS'
<F3>10<Tab>05<Enter><F1><Esc>
KEYS
xdotool_keys="F3 1 0 Tab 0 5 Return F1 Escape"
cursor_box="400,144 407,159"   # the cursor's cell after the keys: column 50, row 9
clock_box="560,464 639,479"    # the clock: columns 70 to 78 of row 29

mkdir "$work/headless" "$work/window"
(cd "$work/headless" && "$brelix" --headless --keys "$work/keys.txt" --screenshot "$work/headless.png") \
  || fail "the headless run failed"
# The headless picture has a border of 16 pixels.
cut_out "$work/headless.png" 640x480+16+16 "$work/expected.png" "$cursor_box" "$clock_box"
# The help pages as the same keys and F1 show them.
{ cat "$work/keys.txt"; echo "<F1>"; } >"$work/help-keys.txt"
(cd "$work/headless" && "$brelix" --headless --keys "$work/help-keys.txt" \
   --screenshot "$work/help.png") || fail "the headless run of the help pages failed"
cut_out "$work/help.png" 640x480+16+16 "$work/help-expected.png" "$clock_box"

start_window() {  # options of the PC for this run, if any
  open_window "$work/window" "$brelix" --window --scale 1 "$@"
}

# --- The keys, the picture, Alt-X. ---
start_window
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$size" = "640x480" ] || fail "the window is $size, not 640x480 at scale 1"
# Fails unless the window soon shows picture $2, the screen cut out as cut_out does with the
# geometry and rectangles after it; $1 says when. The pictures of a failure are kept.
same_as() {
  local when=$1
  shift
  window_shows "$@" && return 0
  mkdir -p "${BRELIX_TEST_OUTPUT:-/tmp}"
  cp "$work/shot.png" "${BRELIX_TEST_OUTPUT:-/tmp}/window_host-ACTUAL.png"
  cp "$1" "${BRELIX_TEST_OUTPUT:-/tmp}/window_host-EXPECTED.png"
  fail "$when: the window differs from the headless picture in $difference pixels (pictures in ${BRELIX_TEST_OUTPUT:-/tmp})"
}
xdotool key --delay 60 $xdotool_keys
same_as "after the keys" "$work/expected.png" 640x480+0+0 "$cursor_box" "$clock_box"

# Right Shift held leaves the help pages, as on the PC (the shift states reach the program).
# Each step waits for the picture it leads to, so a slow machine cannot reorder them; the Menu
# ignores what right Shift puts in while it is still held.
xdotool key F1
same_as "the help pages" "$work/help-expected.png" 640x480+0+0 "$clock_box"
xdotool keydown Shift_R
same_as "after right Shift on the help pages" "$work/expected.png" 640x480+0+0 "$cursor_box" \
  "$clock_box"
xdotool keyup Shift_R
xdotool key alt+x
wait_end "Alt-X"

# --- A scale larger than the display allows is reduced to fit (1024x768 holds scale 1). A
# latitude of 99 degrees is refused with the error beep, and standard error stays quiet: no
# library's noise (ALSA's without a sound card, for one). ---
# Without a sound card the beep goes to SDL's own choice of driver, as a user's would, and no
# sound can come of it; with one, the display's silent driver is kept.
audio=(env)
[ -e /dev/snd ] || audio=(env -u SDL_AUDIODRIVER)
open_window "$work/window" "${audio[@]}" "$brelix" --window --scale 4
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$size" = "640x480" ] || fail "--scale 4 on 1024x768 gives $size, not the fitting 640x480"
# The keys are taken in order: the refusal and its beep come before Alt-X.
xdotool key --delay 60 9 9 Return
xdotool key alt+x
wait_end "Alt-X at the reduced scale"
[ -s "$work/window.log" ] && fail "standard error has: $(head -5 "$work/window.log")"

# --- Closing: the desktop's request to end (SIGTERM, as a session's end sends), Ctrl-C in the
# terminal it was started from (SIGINT) and the other signals that end a process close the
# window through the exit handler, with status 128 + the signal. ---
for signal in TERM INT HUP QUIT USR1; do
  start_window
  kill -"$signal" "$brelix_pid"
  wait_end "SIG$signal" $((128 + $(kill -l "$signal")))
done

# --- The text mode: DOS older than 4.0 gets its report on the 80x25 text screen (640x400,
# centred on the border), the same as the headless host draws it; a key then ends with code 1.
mkdir "$work/old-dos"
(cd "$work/old-dos" && "$brelix" --headless --dos-version 3 --keys /dev/null \
   --screenshot "$work/old-dos.png")  # ends with the fatal code, 1
[ -s "$work/old-dos.png" ] || fail "the headless run with DOS 3 made no picture"
cut_out "$work/old-dos.png" 640x400+16+16 "$work/old-dos-expected.png"
start_window --dos-version 3
same_as "the text-mode report" "$work/old-dos-expected.png" 640x400+0+40
xdotool key x
wait_end "A key after the report" 1

echo "PASS"
