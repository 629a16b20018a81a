#!/usr/bin/env bash
# The one-processor `brelix calc` filter against the yardstick (bench/menu_formulas_yardstick.c,
# the Menu's formulas alone in long double over the same pairs held in memory, what depends on
# the frequency and the gains alone worked out once, built here with cc -O2; the ratios are
# against it, and the same formulas with every step of the Menu's recalculation, --every-step,
# are shown beside it): LINES pairs (300,000 unless told), all pinned to one processor (CPU, 13 unless told),
# in ROUNDS interleaved rounds (5 unless told); the medians of each round's ratios, nanoseconds a
# line. The goals: the line form at most 1.5 times the yardstick, --json at most 1.8 times.
# Two executables (before and after) are run side by side in each round.
# Usage: bench/filter_vs_yardstick.sh [BRELIX] [OTHER_BRELIX] [LINES] [ROUNDS] [CPU]
set -u
brelix=${1:-build/release/brelix}
other=${2:-}
lines=${3:-300000}
rounds=${4:-5}
cpu=${5:-13}
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$brelix" ] || { echo "no $brelix: build it first (make release)"; exit 1; }
command -v cc >/dev/null || { echo "skipped: no C compiler (cc)"; exit 0; }
[ "$cpu" -lt "$(nproc)" ] || cpu=0
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$cpu")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/yardstick" "$here/menu_formulas_yardstick.c" -lm || exit 1
awk -v n="$lines" 'BEGIN {
  x = 14
  for (i = 0; i < n; i++) {
    for (k = 0; k < 4; k++) { x = (x * 1103515245 + 12345) % 2147483648; v[k] = x / 2147483648 }
    printf "%.6f,%.6f %.6f,%.6f\n", v[0] * 178 - 89, v[1] * 360 - 180, v[2] * 178 - 89, v[3] * 360 - 180
  }
}' >"$work/pairs.txt"
sides=("$brelix")
[ -n "$other" ] && sides+=("$other")
now_ns() { date +%s%N; }
ns_a_line() {  # the command's time over the pairs, a line
  local start end
  start=$(now_ns)
  "${pin[@]}" "$@" <"$work/pairs.txt" >/dev/null
  end=$(now_ns)
  awk -v ns=$((end - start)) -v n="$lines" 'BEGIN { printf "%.1f", ns / n }'
}
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors; processor $cpu"
for ((round = 0; round < rounds; round++)); do
  row=$("${pin[@]}" "$work/yardstick" "$work/pairs.txt" | awk '{ print $1 }')
  row="$row $("${pin[@]}" "$work/yardstick" --every-step "$work/pairs.txt" | awk '{ print $1 }')"
  for b in "${sides[@]}"; do row="$row $(ns_a_line "$b" calc) $(ns_a_line "$b" calc --json)"; done
  echo "$row" >>"$work/rounds"
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
median() { sort -g | awk '{ a[NR] = $1 } END { printf "%.2f", NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
echo "medians of $rounds interleaved rounds of $lines lines:"
printf "  %-40s %8.1f ns a pair\n" "yardstick (cc -O2, long double)" "$(awk '{ print $1 }' "$work/rounds" | median)"
printf "  %-40s %8.1f ns a pair\n" "yardstick --every-step" "$(awk '{ print $2 }' "$work/rounds" | median)"
for s in "${!sides[@]}"; do
  c=$((3 + 2 * s))
  printf "  %-40s %8.1f ns a line  %s x the yardstick (goal <= 1.5)\n" "${sides[$s]} calc" \
    "$(awk -v c=$c '{ print $c }' "$work/rounds" | median)" "$(awk -v c=$c '{ print $c / $1 }' "$work/rounds" | median)"
  printf "  %-40s %8.1f ns a line  %s x the yardstick (goal <= 1.8)\n" "${sides[$s]} calc --json" \
    "$(awk -v c=$((c + 1)) '{ print $c }' "$work/rounds" | median)" "$(awk -v c=$((c + 1)) '{ print $c / $1 }' "$work/rounds" | median)"
done
