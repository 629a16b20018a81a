#!/usr/bin/env bash
# `brelix map` ended by each signal that ends a process while it writes a large map: it ends as
# the signal ends a process (status 128 + the signal), the temporary file it was writing is gone
# and the older map stays as it was. The signal is sent once the temporary file is there, before
# the map is whole (a 4096-pixel map takes a good part of a second); a run that finishes first is
# tried again. The faults' signals (SIGSEGV, SIGBUS, SIGFPE) are sent from outside, which a
# sanitizer would report as a fault of its own: its handlers stay out of the way here.
# Usage: map_signal_test.sh BRELIX_EXECUTABLE
set -u
brelix=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0  # the signals that dump a core leave none in the test's folder
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0"
map_args=(map JO62QM FN30AS QF56OD PM95QO --size 4096)
# The whole map, to tell a run the signal reached only after its map was in place (a busy
# machine may be that slow to send it) from one it cut short.
"$brelix" "${map_args[@]}" -o "$work/whole.png" || fail "the map is not written"

for signal in HUP INT QUIT TERM PIPE ALRM USR1 USR2 XCPU XFSZ VTALRM PROF ABRT SEGV BUS FPE ILL \
  TRAP SYS; do
  met=""
  for attempt in 1 2 3 4 5; do
    echo "an older map" >"$work/map.png"
    # A shell without job control starts a background command with SIGINT and SIGQUIT ignored,
    # which the map keeps so (as after nohup): env gives every signal its default back.
    env --default-signal "$brelix" "${map_args[@]}" -o "$work/map.png" 2>"$work/err" &
    pid=$!
    temporary=""
    for _ in $(seq 3000); do
      temporary=$(compgen -G "$work/.map.png.*")
      [ -n "$temporary" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.01
    done
    [ -n "$temporary" ] && kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    if [ "$status" -eq 0 ]; then
      continue  # done before the signal came: once more
    fi
    want=$((128 + $(kill -l "$signal")))
    left=$(compgen -G "$work/.map.png.*")
    if [ "$status" -eq "$want" ] && [ -z "$left" ] && cmp -s "$work/map.png" "$work/whole.png"; then
      continue  # the map was whole and in place before the signal came: once more
    fi
    [ "$status" -eq "$want" ] || fail "SIG$signal: status $status, not $want ($(cat "$work/err"))"
    [ "$(cat "$work/map.png")" = "an older map" ] || fail "SIG$signal: the older map changed"
    [ -z "$left" ] || fail "SIG$signal left the temporary file $left"
    met=yes
    break
  done
  [ -n "$met" ] || fail "SIG$signal never came while the map was written ($attempt tries)"
done
echo "PASS"
