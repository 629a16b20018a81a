#!/usr/bin/env bash
# The window at twice the size, as the X server holds it: every pixel of the screen a square of
# two by two, equal to the headless host's picture after the same keys (the clock and the
# blinking cursor's cell left out); in a larger window the screen centred on the border's colour.
# The keys come after the window has been left alone for a while, when it waits on the X
# connection itself rather than through SDL. Exit status 77 (a skip) only when a tool cannot be
# had.
# Usage: window_scale_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
. "$(dirname "$0")/../support/window_test.sh"
start_virtual_display 1600x1200x24  # room for scale 2

printf '<F3>10<Tab>05<Enter>' >"$work/keys.txt"
xdotool_keys="F3 1 0 Tab 0 5 Return"
cursor_box="800,288 815,319"  # the cursor's cell after the keys, column 50 of row 9, at scale 2
clock_box="1120,928 1279,959"  # the clock, columns 70 to 78 of row 29, at scale 2
mkdir "$work/headless" "$work/window"
(cd "$work/headless" && "$brelix" --headless --keys "$work/keys.txt" --screenshot "$work/headless.png") \
  || fail "the headless run failed"
# The headless picture has a border of 16 pixels, in the border's colour.
convert "$work/headless.png" -crop 640x480+16+16 +repage -filter point -resize 200% "$work/twice.png"
cut_out "$work/twice.png" 1280x960+0+0 "$work/expected.png" "$cursor_box" "$clock_box"
border=$(convert "$work/headless.png" -format '%[pixel:p{0,0}]' info:)

# Fails unless the window soon shows the expected picture from pixel ($2, $3) on; $1 says when.
same_as() {
  window_shows "$work/expected.png" "1280x960+$2+$3" "$cursor_box" "$clock_box" && return 0
  mkdir -p "${BRELIX_TEST_OUTPUT:-/tmp}"
  cp "$work/shot.png" "${BRELIX_TEST_OUTPUT:-/tmp}/window_scale-ACTUAL.png"
  cp "$work/expected.png" "${BRELIX_TEST_OUTPUT:-/tmp}/window_scale-EXPECTED.png"
  fail "$1: the window differs from the headless picture at scale 2 in $difference pixels (pictures in ${BRELIX_TEST_OUTPUT:-/tmp})"
}

open_window "$work/window" "$brelix" --window --scale 2
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$size" = "1280x960" ] || fail "the window is $size, not 1280x960 at scale 2"
# Left alone past the second after which the host waits on the X connection itself: the keys
# then wake it there. The test's verdict does not depend on the time waited.
sleep 1.5
xdotool key --delay 60 $xdotool_keys
same_as "after the keys" 0 0

# A larger window: scale 2 still, the screen in the middle, the rest of the window the border.
xdotool windowsize --sync "$window" 1400 1000
same_as "the screen centred in a 1400x1000 window" 60 20
for strip in 1400x20+0+0 1400x20+0+980 60x960+0+20 60x960+1340+20; do
  import -window "$window" "$work/shot.png" || fail "no screenshot of the window"
  colours=$(convert "$work/shot.png" -crop "$strip" +repage -unique-colors -format '%k %[pixel:p{0,0}]' info:)
  [ "$colours" = "1 $border" ] || fail "the border strip $strip is not all $border: $colours"
done
xdotool key alt+x
wait_end "Alt-X"
echo "PASS"
