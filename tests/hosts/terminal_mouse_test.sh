#!/usr/bin/env bash
# The terminal host's mouse as a user meets it in tmux: the SGR mouse reports a terminal sends
# for a click and the wheel (written into the pane with send-keys) move the Menu's cursor to the
# clicked row, press the key named on a hint line and pick a place in the list, in a terminal of
# the screen's size, a smaller one (a window of the screen's rows) and a larger one (the screen
# centred); the mouse reporting is on while BRELIX runs and off after Alt-X, Ctrl-C and a signal.
# Exit status 77 (a skip) only when tmux cannot be had.
# Usage: terminal_mouse_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
. "$(dirname "$0")/../support/terminal_test.sh"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

start() {
  rm -f "$work/pid"
  start_pane "$1" "$2" "sh -c 'echo \$\$ > pid; exec \"$brelix\" --terminal 2> stderr'"
  wait_for "Station B Maidenhead" "the Menu on $1x$2"
}
stop_session() { tm kill-session -t test >/dev/null 2>&1; sleep 0.2; }
mouse_flags() { tm display -p -t test '#{mouse_standard_flag}#{mouse_sgr_flag}'; }

# The terminal cell (from 1, as the report counts) of the first character of text $1 on the
# pane, as "COLUMN;ROW", counted in characters; the pane is read as the user sees it, whatever
# rows the terminal shows.
cell_of() {
  pane | python3 -c '
import sys
for row, line in enumerate(sys.stdin.read().split("\n"), 1):
    if sys.argv[1] in line:
        print(f"{line.index(sys.argv[1]) + 1};{row}")
        break' "$1"
}

# A click of the main button (pressed and released) on the cell "COLUMN;ROW", and a turn of the
# wheel towards the user there.
click() { tm send-keys -t test -l $'\e[<0;'"$1"$'M\e[<0;'"$1"m; sleep 0.3; }
wheel_down() { tm send-keys -t test -l $'\e[<65;'"$1"M; sleep 0.3; }

# Shifts the cell "COLUMN;ROW" by $2 columns.
right_of() { echo "$(( ${1%;*} + $2 ));${1#*;}"; }

expect() {
  local pattern=$1 what=$2
  for _ in $(seq 50); do
    pane | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  fail "$what: \"$pattern\" did not appear"
}

# --- In each size: a click on a row's label, on the distance's value, on F3 of the hint line,
# the wheel; the list of places and a place taken by a second click. ---
for size in "80 30" "80 24" "100 40"; do
  set -- $size
  start "$1" "$2"
  [ "$(mouse_flags)" = 11 ] || fail "$1x$2: the mouse reporting is not on ($(mouse_flags))"
  click "$(cell_of "Station B Maidenhead")"
  expect "^ *AA00AA  RR99XX *$" "$1x$2: a click on station B's locator row (its limits)"
  # The distance's value from its first digit: the cursor there, and a typed 7 lands on it.
  click "$(right_of "$(cell_of "Distance StnA")" 21)"
  tm send-keys -t test 7
  expect "Distance StnA > StnB 7" "$1x$2: a click on the distance's first digit, then 7"
  # F3 drops the pending edit. A terminal of fewer rows may leave the hint line out.
  f3=$(cell_of "F3 Change unit")
  if [ -n "$f3" ]; then click "$(right_of "$f3" 3)"; else tm send-keys -t test F3; fi
  expect "Distance StnA > StnB +[0-9.]+ miles" "$1x$2: F3 clicked on the hint line"
  wheel_down "$(cell_of "Distance StnA")"
  expect "^ *0 to 359:59:59 *$" "$1x$2: the wheel, one row down to the azimuth"
  tm send-keys -t test F11
  wait_for "Select a City" "$1x$2: the list of places"
  place=$(cell_of "Juba, South Sudan")
  [ -n "$place" ] || fail "$1x$2: Juba is not in the list's first window"
  click "$place"
  click "$place"
  expect "Station A Juba, South Sudan" "$1x$2: a place taken by a second click"
  tm send-keys -t test M-x
  wait_for "ENDED status=0" "$1x$2: Alt-X"
  [ "$(mouse_flags)" = 00 ] || fail "$1x$2: the mouse reporting is left on after Alt-X"
  [ -s "$work/stderr" ] && fail "$1x$2: standard error has: $(cat "$work/stderr")"
  stop_session
done

# --- The key line's Alt X ends BRELIX, also on 80x24, where the Menu's rows above the key line
# leave one out (the key line is the screen's row 29 on the terminal's row 23); Ctrl-C and
# the signals switch the mouse off as well. ---
for size in "80 30" "80 24"; do
  set -- $size
  start "$1" "$2"
  click "$(cell_of "Alt X to end")"
  wait_for "ENDED status=0" "$1x$2: Alt X clicked on the key line"
  [ "$(mouse_flags)" = 00 ] || fail "$1x$2: the mouse reporting is left on after a click on Alt X"
  stop_session
done
start 80 30
tm send-keys -t test C-c
wait_for "ENDED status=0" "Ctrl-C"
[ "$(mouse_flags)" = 00 ] || fail "the mouse reporting is left on after Ctrl-C"
stop_session
# A signal that ends the process ends BRELIX through its exit handler, with status 128 + the
# signal and the mouse reporting off.
for signal in TERM QUIT USR1; do
  start 80 30
  kill -"$signal" "$(cat "$work/pid")"
  wait_for "ENDED status=$((128 + $(kill -l "$signal")))" "SIG$signal"
  [ "$(mouse_flags)" = 00 ] || fail "the mouse reporting is left on after SIG$signal"
  stop_session
done

echo "PASS"
