#!/usr/bin/env bash
# The exit handler's run-time error path in the terminal host, as a user meets it: BRELIX in a
# tmux pane with memory for its city list that cannot be had (an allocation made to fail),
# which is a run-time error at start-up. The report must show, wait for a key, and then give
# back the terminal: the normal screen (not the alternate one), the cursor, line editing and
# echo. Exit status 77 (a skip) only when tmux cannot be had.
# Usage: terminal_exit_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
. "$(dirname "$0")/../support/terminal_test.sh"

# The executable and its host modules with a city file beside them, in a directory of the
# test's own.
cp "$brelix" "$work/brelix"
cp "$(dirname "$brelix")"/brelix-*.so "$work/"
printf '{ places\r\nAlpha 1:00 N 2:00 E\r\nBeta 3:00 S 4:00 W\r\n' > "$work/CITYDATA.TXT"

export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8
start_pane 80 30 "./brelix --terminal --fail-allocation"

wait_for "BRELIX.EXE has crashed" "the crash report"
pane | grep -Eq "Error = +[0-9]+" || fail "the report has no error number"
wait_for "Press a key" "the report's request for a key"
[ "$(tm display -p -t test '#{alternate_on}')" = 1 ] || fail "the program did not run on the alternate screen"
tm send-keys -t test Enter
wait_for "ENDED status=" "the program's end after the key"
[ "$(tm display -p -t test '#{alternate_on}')" = 0 ] || fail "the alternate screen was left on"
[ "$(tm display -p -t test '#{cursor_flag}')" = 1 ] || fail "the cursor was left hidden"
line_editing_restored
pane | grep -q "BRELIX.EXE has crashed" && fail "the report stayed on the restored screen"
echo "PASS"
