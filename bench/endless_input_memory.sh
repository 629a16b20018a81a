#!/usr/bin/env bash
# The peak memory of BRELIX given endless input for SECONDS (20 unless told), as the peak
# resident set size of the brelix process (GNU time), against the goal of at most 16 MiB:
# - /dev/zero as the key script of a headless run (refused at its first byte);
# - `yes 1` piped into a headless run as its key script;
# - /dev/zero piped into the `brelix calc` filter: one line that never ends;
# - `yes "JO62QM IO91WM"` piped into the filter, every line answered.
# The writer is stopped after SECONDS; the run then takes what the pipe still holds and ends.
# Usage: bench/endless_input_memory.sh [BRELIX_EXECUTABLE] [SECONDS]
set -u
brelix=${1:-build/release/brelix}
seconds=${2:-20}
[ -x "$brelix" ] || { echo "no $brelix: build it first (make release)"; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time (package time) is not installed"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the case, the peak RSS and the exit status of brelix with the rest of the arguments,
# its standard input from the writer command in $writer (none: /dev/null).
peak() {
  local name=$1 status
  shift
  if [ -n "$writer" ]; then
    # shellcheck disable=SC2086  # the writer's words
    timeout "$seconds" $writer 2>/dev/null | /usr/bin/time -f %M -o "$work/rss" "$brelix" "$@" \
      >/dev/null 2>"$work/err"
    status=${PIPESTATUS[1]}
  else
    /usr/bin/time -f %M -o "$work/rss" "$brelix" "$@" </dev/null >/dev/null 2>"$work/err"
    status=$?
  fi
  awk -v name="$name" -v s="$status" -v said="$(tr -d "\\0" <"$work/err" | head -c 48 | head -n 1)" '
    { kib = $1 }
    END { printf "  %-34s %7.1f MiB  status %d  %s\n", name, kib / 1024, s, said }' "$work/rss"
  tail -n 1 "$work/rss" >>"$work/peaks"
}

echo "peak RSS of brelix with endless input for $seconds s (goal <= 16 MiB):"
writer="" peak "--headless --keys /dev/zero" --headless --keys /dev/zero
writer="yes 1" peak "yes 1 | brelix --headless" --headless
writer="cat /dev/zero" peak "cat /dev/zero | brelix calc" calc
writer="yes JO62QM IO91WM" peak "yes 'JO62QM IO91WM' | brelix calc" calc
awk '$1 > worst { worst = $1 } END {
  printf "  %-34s %7.1f MiB  %s the goal\n", "the most of them", worst / 1024,
    worst <= 16 * 1024 ? "within" : "OVER"
}' "$work/peaks"
