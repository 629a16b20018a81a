#!/usr/bin/env bash
# How soon a key is on the screen in the window host: keys typed with xdotool into BRELIX on Xvfb,
# and the time from each key's arrival in the host to the first frame in the window that changed
# after it (the host writes these when BRELIX_KEY_LATENCY_LOG names a file). The target is one
# frame at 60 Hz, 16.7 ms.
# Usage: bench/key_latency.sh [BRELIX_EXECUTABLE] [KEYS]
set -u
brelix=$(realpath "${1:-build/release/brelix}")
count=${2:-40}
fail() { echo "$*"; exit 1; }
skip() { fail "$@"; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
work=$(mktemp -d)
. "$(dirname "$0")/../tests/support/virtual_display.sh"
trap 'stop_window_session; rm -rf "$work"' EXIT

start_virtual_display
open_window "$work" env BRELIX_KEY_LATENCY_LOG="$work/latency.txt" "$brelix" --window --scale 1
sleep 0.5
# F3 changes the distance unit: each press repaints the value column.
for _ in $(seq "$count"); do
  xdotool key F3
  sleep 0.15
done
sleep 0.3
sort -n "$work/latency.txt" | awk '
  { v[NR] = $1; sum += $1 }
  END {
    if (NR == 0) { print "no key reached the screen"; exit 1 }
    p95 = int(NR * 0.95 + 0.5); if (p95 > NR) p95 = NR; if (p95 < 1) p95 = 1
    printf "window: %d keys, key to screen: median %.2f ms, 95th percentile %.2f ms, max %.2f ms, mean %.2f ms\n",
           NR, v[int((NR + 1) / 2)], v[p95], v[NR], sum / NR
  }'
