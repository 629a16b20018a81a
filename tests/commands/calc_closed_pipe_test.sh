#!/usr/bin/env bash
# `brelix calc` at the start of a pipe whose reader goes (head -1): the filter ends at once and
# quietly with 141, as SIGPIPE ends a writer, also when SIGPIPE is ignored (as some job runners
# start their jobs), where every write fails with EPIPE instead. The input is endless, so that a
# filter that reads on never ends (the timeout then ends it with 124).
# Usage: calc_closed_pipe_test.sh BRELIX_EXECUTABLE
set -u
brelix=$1
fail() { echo "FAIL: $*"; exit 1; }

for ignored in no yes; do
  said=$(
    [ $ignored = yes ] && trap '' PIPE
    yes 'JO62QM IO91WM' 2>/dev/null | timeout 60 "$brelix" calc 2>&1 | head -n 1
    echo "status ${PIPESTATUS[1]}"
  )
  [[ $said == "1: JO62QM IO91WM 929.27 km"*$'\n'"status 141" ]] ||
    fail "with SIGPIPE ignored: $ignored, head -1 of the filter gave: $said"
done
echo "PASS"
