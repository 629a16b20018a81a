#!/usr/bin/env bash
# Each signal that ends a process, sent to BRELIX in the terminal host (in a tmux pane), gives the
# terminal back as an ordinary end does: the normal screen (not the alternate one), the cursor
# shown, mouse reporting off, line editing and echo; and the status is 128 + the signal. SIGHUP,
# SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2 and SIGALRM end the program in order, the others
# (the faults' signals among them, here sent from outside) on their way out. Exit status 77 (a
# skip) only when tmux cannot be had.
# Usage: terminal_signal_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
. "$(dirname "$0")/../support/terminal_test.sh"
export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8
flag() { tm display-message -p -t test "#{$1}"; }

for signal in HUP INT QUIT TERM PIPE ALRM USR1 USR2 XCPU XFSZ VTALRM PROF ABRT SEGV BUS FPE ILL \
  TRAP SYS; do
  rm -f "$work/pid"
  # No core in the test's folder; a sanitizer leaves the faults' signals, sent from outside, to
  # the program.
  start_pane 80 30 "ulimit -c 0; ASAN_OPTIONS=\"\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0:detect_leaks=0\" sh -c 'echo \$\$ > pid; exec \"$brelix\" --terminal 2> stderr'"
  wait_for "PATH LOSS CALCULATOR" "the Menu before SIG$signal"
  [ "$(flag alternate_on)" = 1 ] && [ "$(flag mouse_sgr_flag)" = 1 ] ||
    fail "SIG$signal: the Menu runs without the alternate screen or the mouse reports"
  kill -"$signal" "$(cat "$work/pid")"
  wait_for "ENDED status=$((128 + $(kill -l "$signal")))" "SIG$signal: the end with 128 + the signal"
  [ "$(flag alternate_on)" = 0 ] || fail "SIG$signal: the terminal is left in the alternate screen"
  [ "$(flag cursor_flag)" = 1 ] || fail "SIG$signal: the cursor is left hidden"
  [ "$(flag mouse_any_flag)" = 0 ] && [ "$(flag mouse_sgr_flag)" = 0 ] ||
    fail "SIG$signal: mouse reporting is left on"
  line_editing_restored "SIG$signal"
  tm kill-session -t test >/dev/null 2>&1
done
echo "PASS"
