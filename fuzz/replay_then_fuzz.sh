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
# Address-space layout randomisation moves the stack by a few bytes from run to run, and the
# fuzzer's stack-depth feedback with it, which would send the same seed down other paths: the
# target runs with it off where the system allows (setarch -R). -reload=0: the scratch corpus is
# not read again on a timer. -runs counts the replayed inputs too.
fixed_layout=()
if setarch "$(uname -m)" -R true 2>/dev/null; then fixed_layout=(setarch "$(uname -m)" -R); fi
exec "${fixed_layout[@]}" "$target" -runs=$((count + runs)) -seed="$seed" -reload=0 -print_final_stats=1 -timeout=60 \
  -rss_limit_mb=4096 -artifact_prefix="$artifacts" "$scratch" "$corpus"
