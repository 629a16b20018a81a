#!/usr/bin/env bash
# `brelix calc` as a process in a pipe: the filter answers each line before the next one is
# sent (a program at the other end waits for it), the one-shot forms give their exit status
# without a display or a terminal, and an output or input that fails ends it with the reason:
# a full disk (a device of the test's own that refuses every write, or a file-size limit), a
# closed standard output, a directory or a closed descriptor as standard input (a closed pipe:
# calc_closed_pipe_test.sh).
# Usage: calc_pipe_test.sh BRELIX_EXECUTABLE
set -u
brelix=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/refusing_output.sh"

# Both ends of a pipe: one line in, wait for its answer, the next line in.
# Bash unsets the coprocess's variables when it ends, which may be at any moment once its input
# is closed: its process id and descriptors are copied while it surely runs.
coproc CALC { env -u DISPLAY -u WAYLAND_DISPLAY "$brelix" calc --json 2>/dev/null; }
calc_pid=$CALC_PID
calc_out=${CALC[0]}
calc_in=${CALC[1]}
for line in "QF56OD QF46CV" "XX99 IO91WM" "JO62QM IO91WM 1296"; do
  printf '%s\n' "$line" >&"$calc_in"
  IFS= read -r -t 20 answer <&"$calc_out" || fail "no answer to \"$line\" while the pipe stays open"
  case "$line" in
    XX99*) [[ $answer == '{"line":2,"error":'* ]] || fail "the refused line answered: $answer" ;;
    *) [[ $answer == '{"line":'*'"menu":{'* ]] || fail "the answer to \"$line\" is: $answer" ;;
  esac
done
exec {calc_in}>&-
wait "$calc_pid"
status=$?
[ "$status" -eq 1 ] || fail "the filter with a refused line ended with $status, not 1"

# The one-shot forms, with no display and no terminal.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY TERM=dumb "$brelix" calc JO62QM IO91WM </dev/null) ||
  fail "a pair ended with $?"
grep -q '^Distance StnA > StnB 929.27 km$' <<<"$out" || fail "the pair printed: $out"
"$brelix" calc --help </dev/null | grep -q '^Usage: brelix calc' || fail "no help"
"$brelix" calc --bogus </dev/null 2>/dev/null
[ $? -eq 2 ] || fail "an unknown option did not end with 2"
"$brelix" calc QF56OD ZZ </dev/null >/dev/null 2>&1
[ $? -eq 1 ] || fail "a refused pair did not end with 1"
# A write that fails: one line with the reason, status 1, whichever form and for the help too.
for args in "" "--json" "--tsv"; do
  # shellcheck disable=SC2086  # the options are words
  said=$(printf 'JO62QM IO91WM\n' | into_refusing "$brelix" calc $args 2>&1)
  status=$?
  [ "$status" -eq 1 ] || fail "calc $args into a full disk ended with $status, not 1"
  [ "$said" = "brelix calc: write error: $refusal" ] || fail "calc $args into a full disk said: $said"
done
for command in "calc JO62QM IO91WM" "calc --help" "map --help" "--help" "--version"; do
  # shellcheck disable=SC2086
  said=$(into_refusing "$brelix" $command </dev/null 2>&1)
  status=$?
  [ "$status" -eq 1 ] || fail "brelix $command into a full disk ended with $status, not 1"
  [[ $said == "brelix"*": write error: $refusal" ]] || fail "brelix $command into a full disk said: $said"
done
said=$("$brelix" calc JO62QM IO91WM 2>&1 >&-)
[ $? -eq 1 ] && [ "$said" = "brelix calc: write error: Bad file descriptor" ] ||
  fail "calc with standard output closed said: $said"
said=$("$brelix" bearings JO62QM 2>&1 >&-)
[ $? -eq 1 ] && [ "$said" = "brelix bearings: write error: Bad file descriptor" ] ||
  fail "bearings with standard output closed said: $said"
# With nothing to write, a closed standard output is no failure: a usage error stays one (2),
# whichever command, as coreutils' close_stdout has it.
for command in "calc --bogus" "bearings --bogus" "map --bogus" "--bogus"; do
  # shellcheck disable=SC2086
  said=$("$brelix" $command 2>&1 >&- </dev/null)
  status=$?
  [ $status -eq 2 ] || fail "brelix $command with standard output closed ended with $status: $said"
  [[ $said == *"write error"* ]] && fail "brelix $command with standard output closed said: $said"
done

# A standard input that cannot be read is no empty success.
said=$("$brelix" calc </ 2>&1)
[ $? -eq 1 ] && [ "$said" = "brelix calc: cannot read standard input: Is a directory" ] ||
  fail "a directory as standard input: $said"
said=$("$brelix" calc <&- 2>&1)
[ $? -eq 1 ] && [ "$said" = "brelix calc: cannot read standard input: Bad file descriptor" ] ||
  fail "a closed standard input: $said"
echo "PASS"
