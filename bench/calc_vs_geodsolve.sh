#!/usr/bin/env bash
# `brelix calc` beside GeographicLib's GeodSolve on the same sphere, in one run:
# - the filter: LINES pairs (1,000,000 unless told) in decimal degrees through
#   `brelix calc` (its line form and --json) and through `GeodSolve -i -e 6372573.7412 0`,
#   lines per second each: on every processor (the goal: brelix at least 5 times GeodSolve),
#   both on one processor (`taskset -c 0`; the goals: at least 2.5 times GeodSolve in the line
#   form, 2 times in JSON), brelix on four against one (the goal: at least 3.4 times as many
#   lines a second), and the peak memory of the JSON filter (the goal: at most 12 MiB);
# - one shot: RUNS starts (200 unless told) of `brelix calc FROM TO` and of GeodSolve with one
#   line, start to end, time per run each (the goal: brelix at most 1.0 times GeodSolve), and the
#   peak memory of one (the goal: brelix at most 5 MiB).
# The one-processor figures are medians of ROUNDS interleaved rounds (3 unless told).
# Usage: bench/calc_vs_geodsolve.sh [BRELIX_EXECUTABLE] [LINES] [RUNS] [ROUNDS]
set -u
brelix=${1:-build/release/brelix}
lines=${2:-1000000}
runs=${3:-200}
rounds=${4:-3}
command -v GeodSolve >/dev/null || { echo "GeodSolve not found (Debian: geographiclib-tools)"; exit 1; }
[ -x "$brelix" ] || { echo "no $brelix: build it first (make release)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same pairs for both, from a fixed linear congruential sequence: latitudes within 89
# degrees, longitudes anywhere, six decimals.
awk -v n="$lines" -v brelix="$work/brelix.txt" -v geod="$work/geod.txt" 'BEGIN {
  x = 14
  for (i = 0; i < n; i++) {
    for (k = 0; k < 4; k++) { x = (x * 1103515245 + 12345) % 2147483648; v[k] = x / 2147483648 }
    la1 = v[0] * 178 - 89; lo1 = v[1] * 360 - 180; la2 = v[2] * 178 - 89; lo2 = v[3] * 360 - 180
    printf "%.6f,%.6f %.6f,%.6f\n", la1, lo1, la2, lo2 > brelix
    printf "%.6f %.6f %.6f %.6f\n", la1, lo1, la2, lo2 > geod
  }
}'

now_ns() { date +%s%N; }
# Seconds (with decimals) a command line takes, from start to end.
seconds_of() {
  local start end
  start=$(now_ns)
  "$@"
  end=$(now_ns)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}
filter_brelix() { "$brelix" calc <"$work/brelix.txt" >/dev/null; }
filter_brelix_json() { "$brelix" calc --json <"$work/brelix.txt" >/dev/null; }
filter_geodsolve() { GeodSolve -i -e 6372573.7412 0 <"$work/geod.txt" >/dev/null; }
once_brelix() {
  local i
  for ((i = 0; i < runs; i++)); do "$brelix" calc JO62QM IO91WM >/dev/null </dev/null; done
}
once_geodsolve() {
  local i
  for ((i = 0; i < runs; i++)); do
    GeodSolve -i -e 6372573.7412 0 <<<"52.520833 13.375 51.520833 -0.125" >/dev/null
  done
}

echo "filter of $lines lines (decimal degrees):"
t_geod=$(seconds_of filter_geodsolve)
t_brelix=$(seconds_of filter_brelix)
t_json=$(seconds_of filter_brelix_json)
awk -v n="$lines" -v g="$t_geod" -v b="$t_brelix" -v j="$t_json" 'BEGIN {
  printf "  %-34s %8.3f s %12.0f lines/s\n", "GeodSolve -i -e 6372573.7412 0", g, n / g
  printf "  %-34s %8.3f s %12.0f lines/s  %5.2f x GeodSolve (goal >= 5)\n", "brelix calc", b, n / b, g / b
  printf "  %-34s %8.3f s %12.0f lines/s  %5.2f x GeodSolve (goal >= 5)\n", "brelix calc --json", j, n / j, g / j
}'
# The same on fewer processors: taskset for both, where it is there.
if command -v taskset >/dev/null; then
  one_geodsolve() { taskset -c 0 GeodSolve -i -e 6372573.7412 0 <"$work/geod.txt" >/dev/null; }
  one_brelix() { taskset -c 0 "$brelix" calc <"$work/brelix.txt" >/dev/null; }
  one_brelix_json() { taskset -c 0 "$brelix" calc --json <"$work/brelix.txt" >/dev/null; }
  four_brelix() { taskset -c 0-3 "$brelix" calc <"$work/brelix.txt" >/dev/null; }
  # Rounds interleaved, the medians of each round's ratios shown: a machine shared with others
  # changes speed from one minute to the next, and both sides of a ratio see the same minute.
  # The four processors run straight after the one, the two sides of their ratio.
  have_four=0
  [ "$(nproc)" -ge 4 ] && have_four=1
  : >"$work/rounds"
  for ((round = 0; round < rounds; round++)); do
    t_geod=$(seconds_of one_geodsolve)
    t_one=$(seconds_of one_brelix)
    t_four=0
    [ $have_four = 1 ] && t_four=$(seconds_of four_brelix)
    t_json=$(seconds_of one_brelix_json)
    echo "$t_geod $t_one $t_json $t_four" >>"$work/rounds"
  done
  echo "the filter on one processor (taskset -c 0 for both), medians of $rounds interleaved rounds:"
  awk -v n="$lines" -v four="$have_four" '
    function median(a, k,   i, j, t) {
      for (i = 2; i <= k; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    { k++; g[k] = $1; b[k] = $2; j[k] = $3; f[k] = $4; rb[k] = $1 / $2; rj[k] = $1 / $3; if ($4 > 0) rf[k] = $2 / $4 }
    END {
      mg = median(g, k); mb = median(b, k); mj = median(j, k)
      printf "  %-34s %8.3f s %12.0f lines/s\n", "GeodSolve -i -e 6372573.7412 0", mg, n / mg
      printf "  %-34s %8.3f s %12.0f lines/s  %5.2f x GeodSolve (goal >= 2.5)\n", "brelix calc", mb, n / mb, median(rb, k)
      printf "  %-34s %8.3f s %12.0f lines/s  %5.2f x GeodSolve (goal >= 2)\n", "brelix calc --json", mj, n / mj, median(rj, k)
      if (four) {
        mf = median(f, k)
        printf "  %-34s %8.3f s %12.0f lines/s  %5.2f x one processor (goal >= 3.4)\n", "brelix calc on 4 (taskset -c 0-3)", mf, n / mf, median(rf, k)
      } else {
        print "  (fewer than four processors here: no four against one)"
      }
    }' "$work/rounds"
else
  echo "the filter on one processor: taskset is not installed (Debian: util-linux)"
fi
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f %M -o "$work/rss" "$brelix" calc --json <"$work/brelix.txt" >/dev/null
  awk -v k="$(cat "$work/rss")" -v p="$(nproc)" 'BEGIN {
    printf "  %-34s %8.1f MiB peak RSS on %d processors (goal <= 12)\n", "brelix calc --json", k / 1024, p
  }'
else
  echo "  peak RSS: /usr/bin/time (package time) is not installed"
fi
echo "one shot, $runs runs each, start to end:"
t_geod=$(seconds_of once_geodsolve)
t_brelix=$(seconds_of once_brelix)
awk -v r="$runs" -v g="$t_geod" -v b="$t_brelix" 'BEGIN {
  printf "  %-34s %8.2f ms a run\n", "GeodSolve -i (one line)", g / r * 1000
  printf "  %-34s %8.2f ms a run  %5.2f x GeodSolve (goal <= 1.0)\n", "brelix calc JO62QM IO91WM", b / r * 1000, b / g
}'
if [ -x /usr/bin/time ]; then
  peak() { /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1 </dev/null && awk '{ printf "%.2f", $1 / 1024 }' "$work/rss"; }
  printf "  %-34s %8s MiB peak RSS\n" "GeodSolve -i (one line)" \
    "$(peak GeodSolve -i -e 6372573.7412 0 --input-string "52.520833 13.375 51.520833 -0.125")"
  printf "  %-34s %8s MiB peak RSS (goal <= 5)\n" "brelix calc JO62QM IO91WM" "$(peak "$brelix" calc JO62QM IO91WM)"
fi
echo "libraries brelix loads:"
ldd "$brelix" | awk '{ print "  " $1 }' | grep -E 'SDL|curses|tinfo|png|cairo|Geographic|stdc' \
  || echo "  (none of SDL2, ncurses, libpng, cairo, GeographicLib, libstdc++)"
