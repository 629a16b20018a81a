#!/usr/bin/env bash
# What waiting for a key costs: the CPU time BRELIX uses on the Menu, with nothing typed, over a
# stretch of time (10 s unless told), in the terminal host (in tmux) and in the window host (on
# Xvfb). The target is under 1% of one core. The figure counts every thread of the process; the
# wake-ups a second beside it are at best the tick's 18.2 and one for each frame that changed.
# Usage: bench/idle_cpu.sh [BRELIX_EXECUTABLE] [SECONDS]
set -u
brelix=${1:-build/release/brelix}
seconds=${2:-10}
brelix=$(realpath "$brelix")
work=$(mktemp -d)
fail() { echo "$*"; exit 1; }
skip() { fail "$@"; }
. "$(dirname "$0")/../tests/support/tmux_pane.sh"
. "$(dirname "$0")/../tests/support/virtual_display.sh"
trap 'stop_tmux_server; stop_window_session; rm -rf "$work"' EXIT

# Nanoseconds the process has run on a CPU, summed over its threads.
cpu_ns() {
  local total=0 t
  for t in /proc/"$1"/task/*/schedstat; do
    total=$((total + $(cut -d' ' -f1 "$t")))
  done
  echo "$total"
}
# Voluntary context switches, each a wake-up from a sleep, summed over its threads.
wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
measure() {  # pid, name
  sleep 1  # past the start-up
  local before after woken
  before=$(cpu_ns "$1") woken=$(wakeups "$1")
  sleep "$seconds"
  after=$(cpu_ns "$1") woken=$(($(wakeups "$1") - woken))
  awk -v ns=$((after - before)) -v s="$seconds" -v name="$2" -v w="$woken" \
    'BEGIN { printf "%-9s %8.1f ms of CPU in %d s = %.3f%% of one core, %.1f wake-ups a second\n", name, ns / 1e6, s, ns / 1e7 / s, w / s }'
}

if command -v tmux >/dev/null; then
  tm -f /dev/null new-session -d -x 80 -y 30 -s test \
    "cd '$work' && exec env TERM=xterm-256color LANG=C.UTF-8 '$brelix' --terminal"
  pid=$(tm list-panes -t test -F '#{pane_pid}')
  for _ in $(seq 50); do
    pane | grep -q "PATH LOSS" && break
    sleep 0.1
  done
  measure "$pid" terminal
else
  echo "terminal: tmux is not installed"
fi

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  start_virtual_display
  open_window "$work" "$brelix" --window --scale 1
  measure "$brelix_pid" window
else
  echo "window: Xvfb or xdotool is not installed"
fi
