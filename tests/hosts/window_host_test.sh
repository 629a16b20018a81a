#!/usr/bin/env bash
# The window host as a user meets it: BRELIX in a window on a virtual X display (Xvfb), keys
# typed with xdotool, and a screenshot of the window that must equal, pixel for pixel inside the
# 640x480 screen, the headless host's picture after the same keys. Only the clock and the
# blinking cursor's cell are left out of the comparison. Exit status 77 (a skip) only when a
# tool cannot be had.
# Usage: window_host_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -f "$work/window.log" ] && { echo "--- window's output:"; tail -20 "$work/window.log"; }; exit 1; }
for tool in Xvfb xdotool import compare convert; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh test installs it)"
done

work=$(mktemp -d)
xvfb_pid=""
brelix_pid=""
cleanup() {
  [ -n "$brelix_pid" ] && kill "$brelix_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || skip "Xvfb could not start a display: $(head -3 "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
# Sound is not what this test looks at; the dummy driver keeps the log quiet.
export SDL_AUDIODRIVER=dummy
# The system's display and sound libraries keep some memory to the end, which is not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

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
masked() {  # the 640x480 screen of picture $1 (cut at offset $2) without the clock and cursor
  convert "$1" -crop "640x480+$2" +repage -fill black -draw "rectangle $cursor_box" \
    -draw "rectangle $clock_box" "$3"
}
masked "$work/headless.png" 16+16 "$work/expected.png"  # the headless picture has a border

start_window() {  # options of the PC for this run, if any
  (cd "$work/window" && exec "$brelix" --window --scale 1 "$@") >"$work/window.log" 2>&1 &
  brelix_pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^BRELIX$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 "$brelix_pid" 2>/dev/null || fail "the window host ended at start"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window appeared"
  timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
}
# Waits (at most 5 s) for the window host to end; its exit status must be 0.
wait_end() {  # what ended it, and the exit status it must give (0 unless told)
  local want=${2:-0}
  for _ in $(seq 50); do
    kill -0 "$brelix_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$brelix_pid" 2>/dev/null && fail "$1 did not end the program"
  wait "$brelix_pid"
  local status=$?
  brelix_pid=""
  [ "$status" = "$want" ] || fail "$1 ended the program with status $status, not $want"
}

# --- The keys, the picture, Alt-X. ---
start_window
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$size" = "640x480" ] || fail "the window is $size, not 640x480 at scale 1"
# Waits (at most 5 s) until the window's screen, cut at $1 and with the clock and the cursor
# left out unless $3 says "whole", equals the picture $2.
same_as() {
  local cut=$1 expected=$2 how=${3:-masked} difference=""
  for _ in $(seq 50); do
    if import -window "$window" "$work/shot.png" 2>/dev/null; then
      if [ "$how" = whole ]; then
        convert "$work/shot.png" -crop "$cut" +repage "$work/actual.png"
      else
        masked "$work/shot.png" "${cut#640x480+}" "$work/actual.png"
      fi
      difference=$(compare -metric AE "$work/actual.png" "$expected" null: 2>&1)
      [ "$difference" = 0 ] && return 0
    fi
    sleep 0.1
  done
  mkdir -p "${BRELIX_TEST_OUTPUT:-/tmp}"
  cp "$work/shot.png" "${BRELIX_TEST_OUTPUT:-/tmp}/window_host-ACTUAL.png"
  cp "$expected" "${BRELIX_TEST_OUTPUT:-/tmp}/window_host-EXPECTED.png"
  fail "$4: the window differs from the headless picture in $difference pixels (pictures in ${BRELIX_TEST_OUTPUT:-/tmp})"
}
xdotool key --delay 60 $xdotool_keys
same_as 640x480+0+0 "$work/expected.png" masked "after the keys"

# Right Shift held leaves the help pages, as on the PC (the shift states reach the program).
xdotool key F1
sleep 0.5
xdotool keydown Shift_R
sleep 0.4
xdotool keyup Shift_R
same_as 640x480+0+0 "$work/expected.png" masked "after right Shift on the help pages"
xdotool key alt+x
wait_end "Alt-X"

# --- Closing: the desktop's request to end (SIGTERM, as a session's end sends) ends it as
# Alt-X does. ---
start_window
kill -TERM "$brelix_pid"
wait_end "SIGTERM"

# --- The text mode: DOS older than 4.0 gets its report on the 80x25 text screen (640x400,
# centred on the border), the same as the headless host draws it; a key then ends with code 1.
mkdir "$work/old-dos"
(cd "$work/old-dos" && "$brelix" --headless --dos-version 3 --keys /dev/null \
   --screenshot "$work/old-dos.png")  # ends with the fatal code, 1
[ -s "$work/old-dos.png" ] || fail "the headless run with DOS 3 made no picture"
convert "$work/old-dos.png" -crop 640x400+16+16 +repage "$work/old-dos-expected.png"
start_window --dos-version 3
same_as 640x400+0+40 "$work/old-dos-expected.png" whole "the text-mode report"
xdotool key x
wait_end "A key after the report" 1

echo "PASS"
