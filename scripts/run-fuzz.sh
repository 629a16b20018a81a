#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a set time from its corpus, a random search, and
# prints, per target, the inputs tried and the corpus reached. Fails when a target finds a crash
# or a broken property; the input that did it is kept under <build>/fuzz/artifacts/ and copied
# into the target's corpus in the repository (fuzz/corpus/<target>/crash-...), where `make test`
# replays it from then on: commit it with the fix.
# Usage: scripts/run-fuzz.sh <fuzz build dir> <seconds per target>
set -u
build=${1:-build/fuzz}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
# The targets write small files for every input: memory is the quickest place for them.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
printf '%-26s %12s %10s %8s %s\n' target inputs "inputs/s" corpus result
for source in "$root"/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  binary="$build/fuzz/$name"
  work="$build/fuzz/work/$name"
  mkdir -p "$work" "$build/fuzz/artifacts"
  log="$build/fuzz/$name.log"
  "$binary" -max_total_time="$seconds" -print_final_stats=1 -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$build/fuzz/artifacts/$name-" "$work" "$root/fuzz/corpus/$name" >"$log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$')
  corpus=$(ls "$work" | wc -l)
  result=ok
  if [ $rc -ne 0 ]; then result="FAILED (see $log)"; status=1; fi
  for found in "$build/fuzz/artifacts/$name-"*; do
    [ -f "$found" ] || continue
    kept="$root/fuzz/corpus/$name/$(basename "$found" | sed "s/^$name-//")"
    [ -e "$kept" ] || { cp "$found" "$kept"; echo "kept $found as $kept"; }
  done
  printf '%-26s %12s %10s %8s %s\n' "$name" "${runs:-?}" "${rate:-?}" "$corpus" "$result"
done
exit $status
