#!/usr/bin/env bash
# The command line refused as a user meets it: the message, the usage after it and exit status 2,
# for an unknown option, an option without its value and a --directory that does not exist.
# Usage: command_line_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no temporary directory"
touch a-file

# Each case: the message expected on standard error, then the arguments.
while IFS='|' read -r message arguments; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  "$brelix" $arguments </dev/null >out.txt 2>err.txt
  status=$?
  [ "$status" -eq 2 ] || fail "brelix $arguments ended with $status, not 2"
  grep -qF "brelix: $message" err.txt || fail "brelix $arguments said: $(head -1 err.txt)"
  grep -q "^Usage: brelix" err.txt || fail "brelix $arguments gave no usage"
  [ ! -s out.txt ] || fail "brelix $arguments wrote on standard output"
done <<'CASES'
unknown option --fullscreen|--fullscreen
unknown option --fullscreen|--headless --fullscreen=yes
unknown option -x|-x
--keys needs a value|--headless --keys
--directory missing: no such directory|--headless --directory missing
--directory a-file: no such directory|--headless --directory a-file
CASES

mkdir there
"$brelix" --headless --directory there --keys /dev/null --screen screen.txt ||
  fail "an existing --directory was refused"
[ -s screen.txt ] || fail "no screen written with --directory"
echo "PASS"
