#!/usr/bin/env bash
# The terminal host's writes behind tmux: `brelix --terminal` left at the Menu for SECONDS (10
# unless told) in a tmux of its own (100x40), twice for each executable given: once under
# `strace -c -e write` (the write() calls a second), once alone, counting how often the tmux
# server wakes (its voluntary context switches a second). The Menu's only frames at rest are the
# cursor's blinks, about 6 a second; the goal is one write a frame. For the floor, the same count
# for a shell that writes one byte 6 times a second: tmux wakes about three times for each write
# that it reads, however small, so one write a frame is the least it can cost.
# Usage: bench/terminal_writes.sh [BRELIX] [OTHER_BRELIX] [SECONDS]
set -u
brelix=${1:-build/release/brelix}
other=${2:-}
seconds=${3:-10}
command -v tmux >/dev/null || { echo "skipped: tmux is not installed"; exit 0; }
command -v strace >/dev/null || { echo "skipped: strace is not installed"; exit 0; }
[ -x "$brelix" ] || { echo "no $brelix: build it first (make release)"; exit 1; }
work=$(mktemp -d)
socket="brelix-bench-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
export TERM=xterm-256color

# The tmux server's voluntary context switches over `seconds`, a second, running "$@".
wakes_of() {
  tmux -L "$socket" new-session -d -x 100 -y 40 "$*"
  sleep 1  # the start's frames left out
  local server before after
  server=$(tmux -L "$socket" display-message -p '#{pid}')
  before=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$server/status")
  sleep "$seconds"
  after=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$server/status")
  tmux -L "$socket" kill-server 2>/dev/null
  sleep 0.3
  awk -v a="$after" -v b="$before" -v s="$seconds" 'BEGIN { printf "%.1f", (a - b) / s }'
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors; $seconds s at the Menu each"
idle=$(wakes_of "sleep $((seconds + 5))")
printf "  %-40s tmux wakes %5.1f a second\n" "an idle shell (sleep)" "$idle"
floor=$(wakes_of "while :; do printf x; sleep 0.1666; done")
printf "  %-40s tmux wakes %5.1f a second\n" "one byte written 6 times a second" "$floor"
for b in "$brelix" ${other:+"$other"}; do
  tmux -L "$socket" new-session -d -x 100 -y 40 \
    "strace -c -e trace=write -o $work/strace.txt $b --terminal"
  sleep "$((seconds + 1))"
  tmux -L "$socket" send-keys C-c
  sleep 1
  tmux -L "$socket" kill-server 2>/dev/null
  writes=$(awk '$NF == "write" { print $4 }' "$work/strace.txt")
  wakes=$(wakes_of "$b --terminal")
  awk -v n="$b" -v w="${writes:-0}" -v s="$((seconds + 1))" -v k="$wakes" -v i="$idle" 'BEGIN {
    printf "  %-40s %5.1f write() a second (goal: one a frame, about 6); tmux wakes %5.1f a second\n", n, w / s, k
  }'
done
