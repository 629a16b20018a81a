#!/usr/bin/env bash
# What waiting for a key costs: the CPU time BRELIX uses on the Menu, with nothing typed, over a
# stretch of time (10 s unless told), in the terminal host (in tmux) and in the window host (on
# Xvfb). The target is under 1% of one core. The figure counts every thread of the process.
# Usage: bench/idle_cpu.sh [BRELIX_EXECUTABLE] [SECONDS]
set -u
brelix=${1:-build/release/brelix}
seconds=${2:-10}
brelix=$(realpath "$brelix")
work=$(mktemp -d)
socket="$work/tmux.socket"
xvfb_pid=""
window_pid=""
cleanup() {
  tmux -S "$socket" kill-server >/dev/null 2>&1
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Nanoseconds the process has run on a CPU, summed over its threads.
cpu_ns() {
  local total=0 t
  for t in /proc/"$1"/task/*/schedstat; do
    total=$((total + $(cut -d' ' -f1 "$t")))
  done
  echo "$total"
}
measure() {  # pid, name
  sleep 1  # past the start-up
  local before after
  before=$(cpu_ns "$1")
  sleep "$seconds"
  after=$(cpu_ns "$1")
  awk -v ns=$((after - before)) -v s="$seconds" -v name="$2" \
    'BEGIN { printf "%-9s %8.1f ms of CPU in %d s = %.3f%% of one core\n", name, ns / 1e6, s, ns / 1e7 / s }'
}

if command -v tmux >/dev/null; then
  tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 30 -s bench \
    "cd '$work' && exec env TERM=xterm-256color LANG=C.UTF-8 '$brelix' --terminal"
  pid=$(tmux -S "$socket" list-panes -t bench -F '#{pane_pid}')
  for _ in $(seq 50); do
    tmux -S "$socket" capture-pane -p -t bench | grep -q "PATH LOSS" && break
    sleep 0.1
  done
  measure "$pid" terminal
else
  echo "terminal: tmux is not installed"
fi

if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  (cd "$work" && exec env DISPLAY=":$(head -1 "$work/display")" SDL_AUDIODRIVER=dummy \
    "$brelix" --window --scale 1) >/dev/null 2>&1 &
  window_pid=$!
  measure "$window_pid" window
else
  echo "window: Xvfb is not installed"
fi
