#!/usr/bin/env bash
# The terminal host as a user meets it: BRELIX in a tmux pane, keys sent with send-keys, the pane
# captured; under several terminal types, at 80x30, 80x25, 80x24 and larger, in a UTF-8 locale
# and in the C locale (terminal_without_colour_test.sh: the terminals without colours). Exit
# status 77 (a skip) only when tmux cannot be had.
# Usage: terminal_host_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
. "$(dirname "$0")/../support/terminal_test.sh"
row() { pane | sed -n "$(($1 + 1))p"; }  # a screen row, counted from 0 as the program does

# Waits (at most 30 s: a sanitizer build on a busy machine starts slowly) until screen row $1
# matches the extended regular expression $2.
wait_row() {
  local number=$1 pattern=$2 what=$3
  for _ in $(seq 300); do
    row "$number" | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  fail "$what: row $number does not show \"$pattern\""
}
keys() { tm send-keys -t test "$@"; sleep 0.2; }

# BRELIX in a fresh directory, its process number in $work/pid, in a pane of the given
# columns and lines, with the terminal type given (tmux's own unless given) and any further
# environment settings; what it writes on standard error goes to $work/stderr.
start_with_report() {
  local columns=$1 lines=$2 term=${3:-}
  start_pane "$columns" "$lines" \
    "${term:+TERM=$term} sh -c 'echo \$\$ > pid; exec \"$brelix\" --terminal 2> stderr'"
}
stop_session() { tm kill-session -t test >/dev/null 2>&1; sleep 0.2; }
# The end after $1 with status $2 (0 unless given), and the terminal as it was: line editing
# and echo, the normal screen (not the alternate one) and a visible cursor.
terminal_restored() {
  wait_for "ENDED status=${2:-0}" "$1: the program's end"
  line_editing_restored "$1"
  [ "$(tm display-message -p -t test '#{alternate_on}')" = 0 ] ||
    fail "$1: the terminal is left in the alternate screen"
  [ "$(tm display-message -p -t test '#{cursor_flag}')" = 1 ] ||
    fail "$1: the terminal is left without a cursor"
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

# --- The host draws again only the cells written since its last paint: after edits, the unit
# changed twice, the help pages and the city list opened and closed, the pane shows cell for
# cell what the headless host's dump shows for the same keys (the clock at the bottom right
# aside, which the headless host sets to 12:00:00). ---
printf '45\t30<Enter><F3><F3><F1><PgDn><Esc><F11><Down><Esc>' |
  (cd "$work" && "$brelix" --headless --screen expected.txt) || fail "the headless run failed"
without_clock() { sed -e '30s/^\(.\{70\}\).*/\1/' -e 's/ *$//'; }
without_clock <"$work/expected.txt" >"$work/expected.cells"
start_with_report 80 30
wait_row 9 "Station A Latitude\.\.  33:52:20 S" "the Menu before the partial repaints"
keys 4 5 Tab 3 0 Enter
wait_row 9 "Latitude\.\.  45:30:" "the typed latitude"
keys F3
wait_row 15 "miles" "F3"
keys F3
keys F1
wait_for "Information and Help" "the help pages"
keys PgDn
keys Escape
wait_for "PATH LOSS CALCULATOR" "the Menu after the help pages"
keys F11
wait_for "Select a City" "the city list"
keys Down
keys Escape
for _ in $(seq 100); do
  pane | without_clock >"$work/pane.cells"
  cmp -s "$work/pane.cells" "$work/expected.cells" && break
  sleep 0.1
done
diff "$work/expected.cells" "$work/pane.cells" ||
  fail "after partial repaints the pane differs from the headless screen (above: < headless, > pane)"
keys M-x
terminal_restored "Alt-X after the partial repaints"
stop_session

# --- Every common terminal type: Home and End as tmux sends them (ESC [ 1 ~, ESC [ 4 ~), the
# function keys with and without Alt, and the end by Alt-X, whatever the type's terminfo says. ---
terms="xterm-256color screen tmux-256color xterm linux"
infocmp rxvt-unicode >/dev/null 2>&1 && terms="$terms rxvt-unicode"
for term in $terms; do
  start_with_report 80 30 "$term"
  wait_row 9 "Station A Latitude\.\.  33:52:20 S" "the Menu on $term"
  keys End 7
  wait_row 9 "Latitude\.\.  33:52:20 7 " "End on $term"
  keys Home 8
  wait_row 9 "Latitude\.\. 833:52:20 7 " "Home on $term"
  keys M-F12
  keys R i o Enter
  wait_row 24 "Station B Rio" "Alt-F12 on $term"
  keys F11
  wait_for "Select a City" "F11 on $term"
  keys Escape
  wait_for "PATH LOSS CALCULATOR" "the Menu after the city list on $term"
  keys -l "ø"  # Alt-X as a stock xterm sends it: the 8-bit meta character, in UTF-8
  terminal_restored "Alt-X as a meta character on $term"
  [ -s "$work/stderr" ] && fail "$term: standard error has: $(cat "$work/stderr")"
  stop_session
done

# --- 80x25 and 80x24: the Menu's function-key line, its box, the limits line and the bottom
# line, its title rows cut (on 80x24 the blank row under the limits line too). ---
menu_on_small_terminal() {
  local lines=$1 limits_row=$2
  wait_row 0 "F1 Help/info  F3 Change unit  F5 Save\.\.F7 Load \.CFG" "the key hints on 80x$lines"
  wait_row 2 "╔═+╗" "the box's top frame on 80x$lines"
  wait_row 3 "Enter in\.\. deg:mm:ss" "the box's heading on 80x$lines"
  wait_row 20 "╚═+╝" "the box's bottom frame on 80x$lines"
  wait_row "$limits_row" "0 to 89:59:59" "the limits line on 80x$lines"
  wait_row $((lines - 1)) "Use keys 0-9 A-X" "the bottom line on 80x$lines"
  pane | grep -q "PATH LOSS CALCULATOR" && fail "the title is shown on 80x$lines, not the hints"
}
start_with_report 80 25
menu_on_small_terminal 25 22
keys Down
wait_row 22 "0 to 179:59:59" "the limits line follows the row on 80x25"
keys M-x
terminal_restored "Alt-X on 80x25"
stop_session

# --- 80x24: the Menu as on 80x25, the city list around its highlight, the help pages top and
# bottom. Smaller: a request to grow that says how to quit; Ctrl-C there ends the program with
# the terminal restored and BRELIX.CFG untouched. ---
start_with_report 80 24
menu_on_small_terminal 24 22
keys F11
wait_row 4 "Select a City|" "the city list's first rows"
for _ in $(seq 24); do tm send-keys -t test Down; done
# The window follows the highlight down: its title goes out at the top, its foot comes in.
for _ in $(seq 300); do
  ! pane | grep -q "Select a City" && [ -n "$(row 22 | tr -d ' ')" ] && break
  sleep 0.1
done
pane | grep -q "Select a City" && fail "the window did not follow the highlight down"
[ -n "$(row 22 | tr -d ' ')" ] || fail "the city list's foot is not shown after 24 Down"
keys Escape
wait_row 23 "Use keys 0-9 A-X" "the Menu after the city list on 80x24"
keys F1
wait_for "Information and Help" "the help pages' top on 80x24"
keys End
wait_for "Use Page Up/Down" "the help pages' key line after End on 80x24"
keys Escape
wait_row 23 "Use keys 0-9 A-X" "the Menu after the help pages on 80x24"
tm resize-window -t test -x 80 -y 23
wait_for "needs a terminal of at least 80 x 24" "the request to grow"
wait_for "press Ctrl-C to end BRELIX" "how to quit, with the request to grow"
keys C-c
terminal_restored "Ctrl-C while asked to grow"
[ -e "$work/BRELIX.CFG" ] && fail "Ctrl-C wrote BRELIX.CFG"
stop_session

# --- Too narrow: asked to grow; the program goes on when it has. SIGTERM ends it through the
# exit handler, with the terminal restored and status 128 + 15. ---
rm -f "$work/pid"
start_with_report 79 30
wait_for "needs a terminal of at least 80 x 24" "the request to grow"
tm resize-window -t test -x 80 -y 30
wait_for "PATH LOSS CALCULATOR" "the Menu after growing"
kill -TERM "$(cat "$work/pid")"
terminal_restored "SIGTERM" 143
stop_session

# --- A larger terminal: the screen centred, the border around it in the border colour. ---
start_with_report 100 40
wait_row 12 "^ {31}╔═{35}╗" "the box's frame centred on 100x40"
tm capture-pane -e -p -t test | head -1 | grep -q $'\e\[[0-9;]*4[0-9;]*m' ||
  fail "the border rows have no background colour"
keys M-x
terminal_restored "Alt-X on 100x40"
stop_session

# --- The C locale: no byte of UTF-8 reaches the terminal; the frame in its line-drawing set,
# the arrows in ASCII. Alt-X as the 8-bit meta character. ---
# The program starts once the pane's output is piped to the file, so that none of it is missed.
rm -f "$work/piped"
start_pane 80 30 "while [ ! -e piped ]; do sleep 0.05; done; LANG=C LC_ALL=C \"$brelix\" --terminal"
tm pipe-pane -o -t test "cat >> '$work/output'"
touch "$work/piped"
wait_for "Station A Latitude\.\." "the Menu in the C locale"
wait_row 7 "lq+k" "the frame in the terminal's line-drawing set"
wait_row 29 "Tab <\^v> <Enter>" "the arrows in ASCII"
tm send-keys -t test -H f8
wait_for "ENDED status=0" "Alt-X as an 8-bit meta character in the C locale"
LC_ALL=C grep -q $'[\x80-\xFF]' "$work/output" && fail "bytes of UTF-8 sent in the C locale"
stop_session

# --- Ctrl-C, a key in the terminal, ends as Alt-X does. Each signal that ends a process ends
# the program through its exit handler, with the terminal given back, and status 128 + the
# signal, as the shell expects of a process that a signal ended. ---
start_with_report 80 30
wait_for "PATH LOSS CALCULATOR" "the Menu"
keys C-c
terminal_restored "Ctrl-C"
stop_session
for signal in HUP INT QUIT TERM USR1 USR2 ALRM; do
  rm -f "$work/pid"
  start_with_report 80 30
  wait_for "PATH LOSS CALCULATOR" "the Menu before SIG$signal"
  kill -"$signal" "$(cat "$work/pid")"
  terminal_restored "SIG$signal" $((128 + $(kill -l "$signal")))
  stop_session
done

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

# --- A console of 8 colours (the Linux console's terminal type) shows the Menu as well, the
# orange labels of the station names brown (colour 3), not red. ---
start_with_report 80 30 linux
wait_for "Station A Latitude\.\." "the Menu on an 8-colour terminal"
tm capture-pane -e -p -t test | sed -n 24p | grep -Eq $'\e\\[33m(\e\\[[0-9;]*m)*Station' ||
  fail "the orange label is not brown on 8 colours: $(tm capture-pane -e -p -t test | sed -n 24p | cat -v)"
keys M-x
terminal_restored "Alt-X on an 8-colour terminal"
stop_session

# --- The automatic choice with a display named that cannot be reached: the terminal, with
# nothing on standard error (no display library's complaints before the fall-back). The display
# libraries keep some memory to the end, which is not ours (as in the window host's test). ---
start_pane 80 30 "env -u XDG_RUNTIME_DIR DISPLAY=:9999 WAYLAND_DISPLAY=wayland-9999 \
  ASAN_OPTIONS=\"\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}detect_leaks=0\" \"$brelix\" 2> stderr"
wait_for "Station A Latitude\.\." "the Menu in the terminal after the display was not reached"
keys M-x
terminal_restored "Alt-X after the fall-back to the terminal"
[ -s "$work/stderr" ] && fail "the fall-back wrote on standard error: $(cat "$work/stderr")"
stop_session

# --- A terminal type this system does not know: said once, in plain words, status 1. ---
start_with_report 80 30 nosuchterminal
wait_for "ENDED status=1" "the end with an unknown terminal type"
[ "$(wc -l <"$work/stderr")" -eq 1 ] && grep -q '"nosuchterminal" (TERM)' "$work/stderr" ||
  fail "an unknown terminal type said: $(cat "$work/stderr")"
stop_session

echo "PASS"
