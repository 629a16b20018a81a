#!/usr/bin/env bash
# How soon a key is on the screen in the window host: keys typed with xdotool into BRELIX on Xvfb,
# and the time from each key's arrival in the host to the first frame in the window that changed
# after it (the host writes these when BRELIX_KEY_LATENCY_LOG names a file). The target is one
# frame at 60 Hz, 16.7 ms.
# Usage: bench/key_latency.sh [BRELIX_EXECUTABLE] [KEYS]
set -u
brelix=$(realpath "${1:-build/release/brelix}")
count=${2:-40}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done
work=$(mktemp -d)
xvfb_pid=""
window_pid=""
cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")" SDL_AUDIODRIVER=dummy
(cd "$work" && exec env BRELIX_KEY_LATENCY_LOG="$work/latency.txt" "$brelix" --window --scale 1) \
  >/dev/null 2>&1 &
window_pid=$!
window=""
for _ in $(seq 50); do
  window=$(xdotool search --onlyvisible --name '^BRELIX$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; exit 1; }
timeout 5 xdotool windowfocus --sync "$window"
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
