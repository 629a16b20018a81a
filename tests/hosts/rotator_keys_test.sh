#!/usr/bin/env bash
# Alt-R of the terminal and the window started with --rotator, as a user meets it: hamlib's
# dummy rotator behind a rotctld of the test's own (on a free port of its own, its range -180 to
# 180 so that the Menu's 285:50:05 is the azimuth -74.16), read back with rotctl; the host turns
# it to the azimuth the Menu shows and says so (the window in its title, the terminal on standard
# error once it is given back). Every wait is a poll with a generous bound. Exit status 77 (a
# skip) when tmux, hamlib's rotctld and rotctl, the rotator's module, or for the window Xvfb and
# xdotool cannot be had.
# Usage: rotator_keys_test.sh BRELIX_EXECUTABLE terminal|window
set -u
brelix=$(realpath "$1")
host=$2
skip() { echo "SKIP: $*"; exit 77; }
command -v rotctld >/dev/null && command -v rotctl >/dev/null ||
  skip "hamlib's rotctld and rotctl are not installed (Debian's libhamlib-utils)"
[ -e "$(dirname "$brelix")/brelix-rotator.so" ] || skip "brelix-rotator.so was not built (no hamlib)"
if [ "$host" = terminal ]; then
  . "$(dirname "$0")/../support/terminal_test.sh"
else
  . "$(dirname "$0")/../support/window_test.sh"
  start_virtual_display
fi
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# A port no one listens on, and rotctld on it; another one where it was taken meanwhile.
rotctld_pid=""
stop_rotctld() { [ -n "$rotctld_pid" ] && { kill "$rotctld_pid" 2>/dev/null; wait "$rotctld_pid" 2>/dev/null; }; }
if [ "$host" = terminal ]; then
  trap 'stop_rotctld; stop_tmux_server; rm -rf "$work"' EXIT
else
  trap 'stop_rotctld; stop_window_session; rm -rf "$work"' EXIT
fi
azimuth() { rotctl -m 2 -r "127.0.0.1:$port" p 2>/dev/null | head -1; }
for _ in 1 2 3 4 5; do
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  rotctld -m 1 -T 127.0.0.1 -t "$port" -C min_az=-180,max_az=180 >/dev/null 2>&1 &
  rotctld_pid=$!
  for _ in $(seq 300); do
    [ -n "$(azimuth)" ] && break
    kill -0 "$rotctld_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$(azimuth)" ] && break
  stop_rotctld
  rotctld_pid=""
done
[ -n "$rotctld_pid" ] || fail "rotctld -m 1 did not answer"

# Polls rotctl (at most 120 s: the dummy turns 6 degrees a second) until the rotator stands
# within half a degree of $1.
turned_to() {
  for _ in $(seq 1200); do
    python3 -c 'import sys; sys.exit(abs(float(sys.argv[1]) - float(sys.argv[2])) > 0.5)' \
      "$(azimuth)" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the rotator is at $(azimuth), not at $1"
}

mkdir -p "$work/run"
if [ "$host" = terminal ]; then
  start_pane 80 30 "cd run && '$brelix' --terminal --rotator 127.0.0.1:$port 2> ../stderr"
  wait_for "Azimuth  StnA > StnB 285:50:05" "the Menu"
  tm send-keys -t test M-r
  turned_to -74.16
  # The program did not have the key: the Menu is as it was, and ends as always.
  tm send-keys -t test M-x
  wait_for "ENDED status=0" "Alt-X"
  grep -q "brelix: rotator: turning to 286°" "$work/stderr" ||
    fail "standard error does not say the turn: $(cat "$work/stderr")"
else
  open_window "$work/run" "$brelix" --window --scale 1 --rotator "127.0.0.1:$port"
  # Alt-R until the title says the turn: one pressed before the program has drawn the Menu finds
  # no azimuth on the screen (and says so in the title).
  title=""
  for _ in $(seq 30); do
    xdotool key alt+r
    for _ in $(seq 10); do
      title=$(xdotool getwindowname "$window" 2>/dev/null)
      [[ "$title" == *"rotator: "* ]] && break
      sleep 0.1
    done
    [[ "$title" == *"rotator: turning to 286 degrees"* ]] && break
  done
  [[ "$title" == *"rotator: turning to 286 degrees"* ]] ||
    fail "the window's title does not say the turn: $title"
  turned_to -74.16
  xdotool key alt+x
  wait_end "Alt-X"
fi
echo "PASS: Alt-R of the $host turned the rotator to the Menu's azimuth"
