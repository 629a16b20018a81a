#!/usr/bin/env bash
# The terminal host on terminals without colours, as a user meets them in a tmux pane with TERM
# set for BRELIX alone: vt220 and xterm-mono show the Menu, the city list and the help pages with
# bold, underline and reverse video, so that the box, the current row and the pick stay visible;
# --display mono keeps the check of the original, its report and status 2. A terminal that cannot
# move its cursor (TERM=dumb, or a type of our own without cursor addressing) is refused with one
# line on standard error that names TERM and the other hosts, status 2. Exit status 77 (a skip)
# only when tmux cannot be had.
# Usage: terminal_without_colour_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
here=$(dirname "$0")
. "$here/../support/terminal_test.sh"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

keys() { tm send-keys -t test "$@"; sleep 0.2; }
stop_session() { tm kill-session -t test >/dev/null 2>&1; sleep 0.2; }
# The attributes (bold, underline, reverse, or plain) of the pane's cells at ROW,COLUMN ...
attributes() { tm capture-pane -e -p -t test | python3 "$here/../support/pane_attributes.py" "$@"; }

# Waits (at most 10 s) until the cell at $1 (ROW,COLUMN) shows the attributes $2; $3 says what.
wait_attributes() {
  local seen
  for _ in $(seq 100); do
    seen=$(attributes "$1")
    [ "$seen" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$3: the cell at $1 is shown $seen, not $2"
}

# BRELIX in the pane with TERM=$1 and the further arguments $2; standard error to $work/stderr.
start_brelix() {
  start_pane 80 30 "TERM=$1 \"$brelix\" --terminal $2 2> stderr"
}

for term in vt220 xterm-mono; do
  # --- The Menu: the box, the function-key line and the limits line as panels in reverse video;
  # the current row's label out of the panel, bold and underlined; the other labels bold in it,
  # the station names' labels underlined as well; the title bold on the plain screen. ---
  start_brelix "$term" ""
  wait_for "PATH LOSS CALCULATOR and GREAT CIRCLE CALCULATOR" "the Menu on $term"
  pane | grep -q "Needs VGA colour monitor" && fail "$term: the display check refused the Menu"
  wait_attributes 9,25 "bold underline" "the current row's label on $term"
  [ "$(attributes 10,25 5,14 5,13 27,33 23,25 1,16 1,20 3,11 29,16)" = "$(printf '%s\n' \
    "bold reverse" "bold reverse" "reverse" "bold reverse" "bold underline reverse" "bold" \
    "plain" "bold underline" "bold")" ] ||
    fail "the Menu's attributes on $term: $(attributes 10,25 5,14 5,13 27,33 23,25 1,16 1,20 3,11 29,16 | tr '\n' '/')"
  # Down: the highlight moves to the next row's label, and the first one goes back into the box.
  keys Down
  wait_attributes 10,25 "bold underline" "the label of the row below after Down on $term"
  wait_attributes 9,25 "bold reverse" "the first row's label after Down on $term"

  # --- The city list: the highlighted place underlined among the others, and it moves. ---
  keys F11
  wait_for "Select a City" "the city list on $term"
  wait_attributes 4,1 "bold underline" "the highlighted first entry on $term"
  [ "$(attributes 6,1)" = "bold" ] || fail "an entry not picked is shown $(attributes 6,1) on $term"
  keys Down
  wait_attributes 5,1 "bold underline" "the highlight after Down on $term"
  wait_attributes 4,1 "bold" "the entry the highlight left on $term"
  keys Escape
  wait_for "PATH LOSS CALCULATOR" "the Menu after the city list on $term"

  # --- The help pages: their headings underlined, the text bold. ---
  keys F1
  wait_for "Information and Help" "the help pages on $term"
  wait_attributes 8,1 "bold underline" "the heading \"Description\" on $term"
  [ "$(attributes 9,4)" = "bold" ] || fail "the help's text is shown $(attributes 9,4) on $term"
  keys Escape
  wait_for "PATH LOSS CALCULATOR" "the Menu after the help pages on $term"
  keys M-x
  wait_for "ENDED status=0" "Alt-X on $term"
  line_editing_restored "Alt-X on $term"
  [ -s "$work/stderr" ] && fail "$term: standard error has: $(cat "$work/stderr")"
  stop_session
done

# --- --display mono: the original's check, its report, a key, status 2. ---
start_brelix vt220 "--display mono"
wait_for "Needs VGA colour monitor" "the report with --display mono"
keys x
wait_for "ENDED status=2" "the end after the report with --display mono"
stop_session

# --- No cursor addressing: TERM=dumb, and a terminal type of our own that has everything else a
# line printer has. One line on standard error, naming TERM and the other hosts; status 2; the
# terminal untouched. ---
mkdir -p "$work/terminfo"
printf 'nocursor|a terminal that cannot move its cursor,\n\tam, cols#80, lines#30,\n\tbel=^G, cr=\\r, cud1=\\n, ind=\\n, bold=\\E[1m, sgr0=\\E[m,\n' \
  >"$work/nocursor.terminfo"
tic -o "$work/terminfo" "$work/nocursor.terminfo" || fail "tic could not compile a terminal type"
for setting in "TERM=dumb" "TERMINFO=$work/terminfo TERM=nocursor"; do
  term=${setting##*TERM=}
  start_pane 80 30 "$setting \"$brelix\" --terminal 2> stderr"
  wait_for "ENDED status=2" "the end on $term"
  [ "$(wc -l <"$work/stderr")" -eq 1 ] &&
    grep -q "\"$term\" (TERM) cannot move its cursor" "$work/stderr" &&
    grep -q -- "--window" "$work/stderr" && grep -q -- "--headless" "$work/stderr" ||
    fail "on $term standard error has: $(cat "$work/stderr")"
  line_editing_restored "the refusal on $term"
  stop_session
done

echo "PASS"
