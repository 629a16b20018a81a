#!/usr/bin/env bash
# The terminal host as a user meets it: BRELIX in a tmux pane of 80x30, keys sent with
# send-keys, the pane captured. Exit status 77 (a skip) only when tmux cannot be had.
# Usage: terminal_host_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; echo "--- pane:"; pane; exit 1; }
command -v tmux >/dev/null || skip "tmux is not installed (scripts/install-deps.sh test installs it)"

work=$(mktemp -d)
. "$(dirname "$0")/../support/tmux_pane.sh"
trap 'stop_tmux_server; rm -rf "$work"' EXIT
row() { pane | sed -n "$(($1 + 1))p"; }  # a screen row, counted from 0 as the program does

# Waits (at most 10 s) until screen row $1 matches the extended regular expression $2.
wait_row() {
  local number=$1 pattern=$2 what=$3
  for _ in $(seq 100); do
    row "$number" | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  fail "$what: row $number does not show \"$pattern\""
}
keys() { tm send-keys -t test "$@"; sleep 0.2; }

# BRELIX in a fresh directory, its process number in $work/pid, in a pane of the given
# columns and lines, with the terminal type given (tmux's own unless given).
start_with_report() {
  local columns=$1 lines=$2 term=${3:-}
  start_pane "$columns" "$lines" \
    "${term:+TERM=$term} sh -c 'echo \$\$ > pid; exec \"$brelix\" --terminal'"
}
stop_session() { tm kill-session -t test >/dev/null 2>&1; sleep 0.2; }
terminal_restored() {
  wait_for "ENDED status=0" "$1: the program's end"
  line_editing_restored "$1"
}

export LANG=C.UTF-8 LC_ALL=C.UTF-8

# --- The Menu, F3, Tab and a commit, F1 and back, Alt-X. ---
start_with_report 80 30
wait_for "PATH LOSS CALCULATOR and GREAT CIRCLE CALCULATOR" "the Menu"
for label in "Station A Latitude\.\." "Station B Maidenhead" "Distance StnA > StnB" \
             "RX signal for 1W TX" "deg:mm:ss" "F1 Help/info" "╔═+╗" "║ Station A {2,}"; do
  wait_for "$label" "the Menu's \"$label\""
done
wait_row 29 "Tab ←↑↓→ <Enter>" "the key line with its arrows"
wait_row 8 "♫" "the beep indicator, a note"

# The overwrite cursor blinks as an underline on its cell, the insert cursor as a block.
underline=""
for _ in $(seq 100); do
  tm capture-pane -e -p -t test | sed -n 10p | grep -q $'\e\[4m' && { underline=yes; break; }
  sleep 0.1
done
[ -n "$underline" ] || fail "no underline cursor on row 9"
keys IC
wait_for "Latitude\.\. .*█" "the block cursor after Ins"
keys IC

keys F3
wait_row 15 "miles" "F3 (the distance unit)"

# Latitude of station A: degrees 10 at the first stop, Tab to the minutes, 05, Enter.
locator_before=$(row 11)
keys 1 0 Tab 0 5 Enter
wait_row 9 "Latitude\.\.  10:05:" "the typed latitude, committed"
for _ in $(seq 50); do [ "$(row 11)" != "$locator_before" ] && break; sleep 0.1; done
[ "$(row 11)" != "$locator_before" ] || fail "the commit did not recalculate the locator"

keys F1
wait_for "Information and Help" "the help pages"
keys Escape
wait_for "PATH LOSS CALCULATOR" "the Menu after the help pages"
wait_row 9 "10:05:" "the Menu after the help pages, with the committed latitude"

# Alt-F11 as the terminal sends it: the name of station A, typed and stored with Enter.
keys M-F11
keys S y d n e y Enter
wait_row 23 "Station A Sydney" "Alt-F11 and a station name"

# F11: the city list, and Esc back to the Menu.
keys F11
wait_for "Select a City" "the city list"
keys Escape
wait_for "PATH LOSS CALCULATOR" "the Menu after the city list"

keys M-x
terminal_restored "Alt-X"
stop_session

# --- A terminal too small is asked to grow; the program goes on when it has. SIGTERM ends it
# through the exit handler, with the terminal restored. ---
rm -f "$work/pid"
start_with_report 80 24
wait_for "needs a terminal of at least 80 x 30" "the request to grow"
tm resize-window -t test -x 80 -y 30
wait_for "PATH LOSS CALCULATOR" "the Menu after growing"
kill -TERM "$(cat "$work/pid")"
terminal_restored "SIGTERM"
stop_session

# --- Ctrl-C (SIGINT) and a hang-up (SIGHUP) as well. ---
start_with_report 80 30
wait_for "PATH LOSS CALCULATOR" "the Menu"
keys C-c
terminal_restored "Ctrl-C"
stop_session
rm -f "$work/pid"
start_with_report 80 30
wait_for "PATH LOSS CALCULATOR" "the Menu"
kill -HUP "$(cat "$work/pid")"
terminal_restored "SIGHUP"
stop_session

# --- 24-bit colour: a direct-colour terminal type, or an xterm that says so in COLORTERM. The
# Menu's blue (EGA 0x11) is then sent as it is, 0,85,170. ---
if infocmp xterm-direct >/dev/null 2>&1; then
  for term in xterm-direct "xterm-256color COLORTERM=truecolor"; do
    start_with_report 80 30 "$term"
    wait_for "Station A Latitude\.\." "the Menu on $term"
    for _ in $(seq 50); do
      tm capture-pane -e -p -t test | grep -q "48;2;0;85;170m" && break
      sleep 0.1
    done
    tm capture-pane -e -p -t test | grep -q "48;2;0;85;170m" || fail "no 24-bit colour on $term"
    keys M-x
    terminal_restored "Alt-X on $term"
    stop_session
  done
else
  echo "note: no xterm-direct terminal type (ncurses-term), 24-bit colour not checked"
fi

# --- A console of 8 colours (the Linux console's terminal type) shows the Menu as well. ---
start_with_report 80 30 linux
wait_for "Station A Latitude\.\." "the Menu on an 8-colour terminal"
keys M-x
terminal_restored "Alt-X on an 8-colour terminal"
stop_session

# --- A terminal without colours fails the display check: fatal code 2 after its report. ---
start_with_report 80 30 vt100
wait_for "Needs VGA colour monitor" "the report of a display without colour"
keys x
wait_for "ENDED status=2" "the end after the report"
stop_session

echo "PASS"
