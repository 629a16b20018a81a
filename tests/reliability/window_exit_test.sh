#!/usr/bin/env bash
# The exit handler's run-time error path in the window host: BRELIX in a window on a virtual X
# display (Xvfb) with a city file whose first line cannot be read (the second file operation
# fails), a run-time error at start-up. The window must show the same crash report as the
# headless host draws, wait for a key, and then end the program (exit status 5) and close.
# Exit status 77 (a skip) only when a tool cannot be had.
# Usage: window_exit_test.sh BRELIX_EXECUTABLE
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

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || skip "Xvfb could not start a display: $(head -3 "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
# The display takes connections a moment after it names itself.
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The executable with a city file beside it, in a directory of the test's own.
cp "$brelix" "$work/brelix"
printf '{ places\r\nAlpha 1:00 N 2:00 E\r\nBeta 3:00 S 4:00 W\r\n' > "$work/CITYDATA.TXT"

# The report as the headless host draws it (its picture has a 16-pixel border); the clock's
# cells are left out.
clock_box="560,464 639,479"
(cd "$work" && ./brelix --headless --fail-file-op 2 --keys /dev/null --screenshot "$work/headless.png") >/dev/null 2>&1
[ -s "$work/headless.png" ] || fail "the headless run made no picture"
convert "$work/headless.png" -crop 640x480+16+16 +repage -fill black -draw "rectangle $clock_box" "$work/expected.png"

(cd "$work" && exec ./brelix --window --scale 1 --fail-file-op 2) >"$work/window.log" 2>&1 &
brelix_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^BRELIX$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  kill -0 "$brelix_pid" 2>/dev/null || fail "the window host ended before its report"
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared"
timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"

difference=""
for _ in $(seq 50); do
  if import -window "$window" "$work/shot.png" 2>/dev/null; then
    convert "$work/shot.png" -crop 640x480+0+0 +repage -fill black -draw "rectangle $clock_box" "$work/actual.png"
    difference=$(compare -metric AE "$work/actual.png" "$work/expected.png" null: 2>&1)
    [ "$difference" = 0 ] && break
  fi
  sleep 0.1
done
[ "$difference" = 0 ] || fail "the window's report differs from the headless one in $difference pixels"
kill -0 "$brelix_pid" 2>/dev/null || fail "the report did not wait for a key"

xdotool key x
for _ in $(seq 50); do
  kill -0 "$brelix_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$brelix_pid" 2>/dev/null && fail "the key after the report did not end the program"
wait "$brelix_pid"
status=$?
brelix_pid=""
[ "$status" = 5 ] || fail "the program ended with status $status, not 5 (a run-time error)"
[ -z "$(xdotool search --onlyvisible --name '^BRELIX$' 2>/dev/null)" ] || fail "the window stayed open"
echo "PASS"
