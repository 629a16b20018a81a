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
socket="brelix-test-$$"
tm() { tmux -L "$socket" "$@"; }
cleanup() { tm kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT
pane() { tm capture-pane -p -t test 2>/dev/null; }
row() { pane | sed -n "$(($1 + 1))p"; }  # a screen row, counted from 0 as the program does

# Waits (at most 10 s) until the pane shows the extended regular expression $1.
wait_for() {
  local pattern=$1 what=$2
  for _ in $(seq 100); do
    pane | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  fail "$what: \"$pattern\" did not appear"
}
keys() { tm send-keys -t test "$@"; sleep 0.3; }

# A shell in the pane runs BRELIX in a fresh directory, then shows how it ended and what the
# terminal's settings are afterwards.
start_with_report() {
  local columns=$1 lines=$2
  tm -f /dev/null new-session -d -x "$columns" -y "$lines" -s test \
    "cd '$work' && sh -c 'echo \$\$ > pid; exec \"$brelix\" --terminal'; echo \"ENDED status=\$?\"; stty -a | tr -s ' ;\\n' '  '; echo; sleep 30" \
    || fail "tmux could not start"
}
stop_session() { tm kill-session -t test >/dev/null 2>&1; sleep 0.2; }
terminal_restored() {
  wait_for "ENDED status=0" "$1: the program's end"
  pane | grep -Eq -- "(^| )icanon( |$)" || fail "$1: the terminal is left without line editing"
  pane | grep -Eq -- "(^| )echo( |$)" || fail "$1: the terminal is left without echo"
}

export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8

# --- The Menu, F3, Tab and a commit, F1 and back, Alt-X. ---
start_with_report 80 30
wait_for "PATH LOSS CALCULATOR and GREAT CIRCLE CALCULATOR" "the Menu"
for label in "Station A Latitude\.\." "Station B Maidenhead" "Distance StnA > StnB" \
             "RX signal for 1W TX" "deg:mm:ss" "F1 Help/info" "╔═+╗" "║ Station A {2,}"; do
  pane | grep -Eq -- "$label" || fail "the Menu has no \"$label\""
done
row 29 | grep -q "Tab ←↑↓→ <Enter>" || fail "the key line's arrows are not shown as arrows"
row 8 | grep -q "♫" || fail "the beep indicator is not shown as a note"

keys F3
row 15 | grep -q "miles" || fail "F3 did not change the distance unit to miles"

# Latitude of station A: degrees 10 at the first stop, Tab to the minutes, 05, Enter.
locator_before=$(row 11)
keys 1 0 Tab 0 5 Enter
row 9 | grep -Eq "Latitude\.\.  10:05:" || fail "the typed latitude was not committed"
[ "$(row 11)" != "$locator_before" ] || fail "the commit did not recalculate the locator"

keys F1
wait_for "Information and Help" "the help pages"
keys Escape
wait_for "PATH LOSS CALCULATOR" "the Menu after the help pages"
row 9 | grep -Eq "10:05:" || fail "the Menu came back without the committed latitude"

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

# --- Ctrl-C (SIGINT) as well. ---
start_with_report 80 30
wait_for "PATH LOSS CALCULATOR" "the Menu"
keys C-c
terminal_restored "Ctrl-C"
stop_session

echo "PASS"
