#!/usr/bin/env bash
# One fuzz target as a test that gives the same verdict on every run: it replays every input of
# its corpus in the repository, then fuzzes a fixed number of inputs from a fixed seed, starting
# from an empty scratch corpus each time (inputs found by earlier runs would change the search).
# A failing input is kept under the artifact prefix.
# Usage: replay_then_fuzz.sh TARGET CORPUS_DIR SCRATCH_DIR ARTIFACT_PREFIX RUNS SEED
set -u
target=$1 corpus=$2 scratch=$3 artifacts=$4 runs=$5 seed=$6
rm -rf "$scratch"
mkdir -p "$scratch" "$(dirname "$artifacts")"
# The targets write small files for every input: memory is the quickest place for them.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
count=$(ls "$corpus" | wc -l)
# -runs counts the replayed inputs too.
exec "$target" -runs=$((count + runs)) -seed="$seed" -print_final_stats=1 -timeout=60 \
  -rss_limit_mb=4096 -artifact_prefix="$artifacts" "$scratch" "$corpus"
