#!/usr/bin/env bash
# BRELIX's one-shots beside GeographicLib's GeodSolve one-shot on the same sphere, as time ratios
# (medians of ROUNDS interleaved rounds, 21 unless told, each of RUNS starts, 20 unless told),
# with the minor page faults of one run:
# - `brelix --headless --keys EMPTY_FILE`, and the same with `--screen FILE` (goal: at most 0.9 x
#   `GeodSolve -i -e 6372573.7412 0 --input-string '-33.87 151.21 -33.12 148.18'`);
# - `brelix calc QF56OD QF46CV` (goal: at most 0.6 x the same GeodSolve);
# - `brelix bearings JO62QM`, the default table, against GeodSolve over the same points read
#   from a file (goal: at most 1.0 x).
# Two executables (before and after) are run side by side in each round. Every run of a round is
# pinned to one processor (CPU, 13 unless told), as is GeodSolve; the load average is shown.
# Usage: bench/one_shots_vs_geodsolve.sh [BRELIX] [OTHER_BRELIX] [ROUNDS] [RUNS] [CPU]
set -u
brelix=${1:-build/release/brelix}
other=${2:-}
rounds=${3:-21}
runs=${4:-20}
cpu=${5:-13}
command -v GeodSolve >/dev/null || { echo "skipped: GeodSolve not found (Debian: geographiclib-tools)"; exit 0; }
[ -x "$brelix" ] || { echo "no $brelix: build it first (make release)"; exit 1; }
[ "$cpu" -lt "$(nproc)" ] || cpu=0
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$cpu")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty.keys"
# The table's points, as GeodSolve reads them: from JO62QM's centre to each entity.
"$brelix" bearings JO62QM --json |
  sed -E 's/.*"lat":([-0-9.e]+),"lon":([-0-9.e]+).*/52.520833 13.375 \1 \2/' >"$work/points.txt"
points=$(wc -l <"$work/points.txt")

sides=("$brelix")
[ -n "$other" ] && sides+=("$other")
now_ns() { date +%s%N; }
# Nanoseconds a run takes, the mean of RUNS runs one after another.
ns_of() {
  local start end i
  start=$(now_ns)
  for ((i = 0; i < runs; i++)); do "${pin[@]}" "$@" >/dev/null 2>&1 </dev/null; done
  end=$(now_ns)
  echo $(((end - start) / runs))
}
# The minor page faults of one run.
faults_of() {
  [ -x /usr/bin/time ] || { echo "(no /usr/bin/time)"; return; }
  /usr/bin/time -f %R -o "$work/faults" "${pin[@]}" "$@" >/dev/null 2>&1 </dev/null
  echo "$(cat "$work/faults") faults"
}
geod_one=(GeodSolve -i -e 6372573.7412 0 --input-string '-33.87 151.21 -33.12 148.18')
geod_points=(GeodSolve -i -e 6372573.7412 0 --input-file "$work/points.txt")
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors; one processor ($cpu) for every run"
for ((round = 0; round < rounds; round++)); do
  row="$(ns_of "${geod_one[@]}") $(ns_of "${geod_points[@]}")"
  for b in "${sides[@]}"; do
    row="$row $(ns_of "$b" --headless --keys "$work/empty.keys")"
    row="$row $(ns_of "$b" --headless --keys "$work/empty.keys" --screen "$work/screen.txt")"
    row="$row $(ns_of "$b" calc QF56OD QF46CV) $(ns_of "$b" bearings JO62QM)"
  done
  echo "$row" >>"$work/rounds"
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo "medians of $rounds interleaved rounds of $runs runs:"
median_col() {  # the median of column $1, in ms
  awk -v c="$1" '{ print $c / 1e6 }' "$work/rounds" | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'
}
median_ratio() {  # the median of the rounds' ratios, column $1 / column $2
  awk -v a="$1" -v b="$2" '{ print $a / $b }' "$work/rounds" | sort -g | awk '{ a[NR] = $1 } END { printf "%.2f", (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'
}
printf "  %-44s %7.3f ms  %s\n" "GeodSolve one line" "$(median_col 1)" "$(faults_of "${geod_one[@]}")"
printf "  %-44s %7.3f ms  %s\n" "GeodSolve over the $points points" "$(median_col 2)" "$(faults_of "${geod_points[@]}")"
for s in "${!sides[@]}"; do
  b=${sides[$s]}
  c=$((3 + 4 * s))
  echo "  $b:"
  printf "    %-38s %7.3f ms  %s x GeodSolve (goal <= 0.9)  %s\n" "--headless --keys EMPTY" "$(median_col $c)" \
    "$(median_ratio $c 1)" "$(faults_of "$b" --headless --keys "$work/empty.keys")"
  printf "    %-38s %7.3f ms  %s x GeodSolve (goal <= 0.9)  %s\n" "--headless --keys EMPTY --screen FILE" \
    "$(median_col $((c + 1)))" "$(median_ratio $((c + 1)) 1)" \
    "$(faults_of "$b" --headless --keys "$work/empty.keys" --screen "$work/screen.txt")"
  printf "    %-38s %7.3f ms  %s x GeodSolve (goal <= 0.6)  %s\n" "calc QF56OD QF46CV" "$(median_col $((c + 2)))" \
    "$(median_ratio $((c + 2)) 1)" "$(faults_of "$b" calc QF56OD QF46CV)"
  printf "    %-38s %7.3f ms  %s x GeodSolve on the points (goal <= 1.0)  %s\n" "bearings JO62QM" \
    "$(median_col $((c + 3)))" "$(median_ratio $((c + 3)) 2)" "$(faults_of "$b" bearings JO62QM)"
done
