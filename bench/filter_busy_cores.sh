#!/usr/bin/env bash
# The `brelix calc` filter on four processors shared with other work: LINES pairs (500,000 unless
# told) on four processors (taskset) with a busy loop pinned to none, 1, 2 or 3 of them, each time
# against the same filter on one free processor. The goals: 3.7 / 3.0 / 2.6 / 2.1 times one free
# processor. Two executables side by side (before and after), in ROUNDS interleaved rounds (5
# unless told), medians of each round's ratios; the load average before and after is shown, as
# the machine's other work moves the figures. Needs six processors (four for the filter, one
# free for the one-processor side, one for the rest), else says so and ends.
# It also checks that both executables give the same bytes. On a machine that others share, the
# filter and the busy loops can be given a priority above theirs (PRIORITY=-10, as root), so that
# the four processors are nearly the filter's and the loops' alone.
# Usage: bench/filter_busy_cores.sh [BRELIX] [OTHER_BRELIX] [LINES] [ROUNDS] [FIRST_CPU]
set -u
brelix=${1:-build/release/brelix}
other=${2:-}
lines=${3:-500000}
rounds=${4:-5}
first=${5:-8}  # the processors first..first+4 are used (the one free one is first+4)
priority=${PRIORITY:-0}
command -v taskset >/dev/null || { echo "skipped: taskset is not installed (Debian: util-linux)"; exit 0; }
[ "$(nproc)" -ge 6 ] || { echo "skipped: fewer than 6 processors can be had here"; exit 0; }
[ $((first + 5)) -le "$(nproc)" ] || first=0
[ -x "$brelix" ] || { echo "no $brelix: build it first (make release)"; exit 1; }
work=$(mktemp -d)
loops=()
stop_loops() {
  local p
  for p in "${loops[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  loops=()
}
trap 'stop_loops; rm -rf "$work"' EXIT

awk -v n="$lines" 'BEGIN {
  x = 14
  for (i = 0; i < n; i++) {
    for (k = 0; k < 4; k++) { x = (x * 1103515245 + 12345) % 2147483648; v[k] = x / 2147483648 }
    printf "%.6f,%.6f %.6f,%.6f\n", v[0] * 178 - 89, v[1] * 360 - 180, v[2] * 178 - 89, v[3] * 360 - 180
  }
}' >"$work/pairs.txt"

four="$first-$((first + 3))"
one=$((first + 4))
sides=("$brelix")
[ -n "$other" ] && sides+=("$other")
for side in "${sides[@]}"; do "$side" calc <"$work/pairs.txt" | md5sum | cut -c1-32 >>"$work/sums"; done
[ "$(sort -u "$work/sums" | wc -l)" = 1 ] || echo "THE OUTPUTS DIFFER"

now_ns() { date +%s%N; }
seconds_of() {
  local start end
  start=$(now_ns)
  "$@" <"$work/pairs.txt" >/dev/null
  end=$(now_ns)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }'
}
# Busy loops on the first `count` of the four processors.
start_loops() {
  local count=$1 i
  for ((i = 0; i < count; i++)); do
    nice -n "$priority" taskset -c $((first + i)) sh -c 'while :; do :; done' &
    loops+=($!)
  done
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors; priority $priority"
for ((round = 0; round < rounds; round++)); do
  for s in "${!sides[@]}"; do
    b=${sides[$s]}
    t1=$(seconds_of nice -n "$priority" taskset -c "$one" "$b" calc)
    row="$s $t1"
    for busy in 0 1 2 3; do
      start_loops $busy
      row="$row $(seconds_of nice -n "$priority" taskset -c "$four" "$b" calc)"
      stop_loops
    done
    echo "$row" >>"$work/rounds"
  done
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo "filter of $lines lines on processors $four, busy loops on the first 0..3 of them, against one free"
echo "processor ($one); medians of $rounds interleaved rounds, as times one free processor:"
for s in "${!sides[@]}"; do
  awk -v s="$s" -v name="${sides[$s]}" '
    function median(a, k,   i, j, t) {
      for (i = 2; i <= k; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    $1 == s { k++; one[k] = $2; for (b = 0; b < 4; b++) { r[b, k] = $2 / $(3 + b) } }
    END {
      for (b = 0; b < 4; b++) { for (i = 1; i <= k; i++) x[i] = r[b, i]; m[b] = median(x, k) }
      for (i = 1; i <= k; i++) x[i] = one[i]
      printf "  %-30s one free %.3f s | free 4: %.2f x (goal >= 3.7) | 1 busy: %.2f x (>= 3.0) | 2 busy: %.2f x (>= 2.6) | 3 busy: %.2f x (>= 2.1)\n",
        name, median(x, k), m[0], m[1], m[2], m[3]
    }' "$work/rounds"
done
