#!/usr/bin/env bash
# `brelix calc` as a process in a pipe: the filter answers each line before the next one is
# sent (a program at the other end waits for it), and the one-shot forms give their exit status
# without a display or a terminal.
# Usage: calc_pipe_test.sh BRELIX_EXECUTABLE
set -u
brelix=$1
fail() { echo "FAIL: $*"; exit 1; }

# Both ends of a pipe: one line in, wait for its answer, the next line in.
coproc CALC { env -u DISPLAY -u WAYLAND_DISPLAY "$brelix" calc --json 2>/dev/null; }
calc_pid=$CALC_PID  # bash unsets CALC_PID once the coprocess has ended: kept while it runs
for line in "QF56OD QF46CV" "XX99 IO91WM" "JO62QM IO91WM 1296"; do
  printf '%s\n' "$line" >&"${CALC[1]}"
  IFS= read -r -t 20 answer <&"${CALC[0]}" || fail "no answer to \"$line\" while the pipe stays open"
  case "$line" in
    XX99*) [[ $answer == '{"line":2,"error":'* ]] || fail "the refused line answered: $answer" ;;
    *) [[ $answer == '{"line":'*'"menu":{'* ]] || fail "the answer to \"$line\" is: $answer" ;;
  esac
done
exec {CALC[1]}>&-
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
echo "PASS"
