#!/usr/bin/env bash
# `brelix map -o -` as a process: the PNG on standard output, whole, and no file beside it; a
# standard output that cannot take it (a full disk: a device of the test's own, or a file-size
# limit) ends with status 1 and says so.
# Usage: map_stdout_test.sh BRELIX_COMMAND...
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

"$@" map JO62QM FN30AS --size 300 -o - >map.png 2>err.txt || fail "ended with $?: $(cat err.txt)"
[ "$(head -c 4 map.png | od -An -c | tr -d ' ')" = "211PNG" ] || fail "no PNG on standard output"
[ "$(tail -c 8 map.png | head -c 4)" = "IEND" ] || fail "the PNG is not whole"
[ "$(ls)" = "$(printf 'err.txt\nmap.png')" ] || fail "files were left: $(ls)"
. "$(dirname "$0")/../support/refusing_output.sh"
said=$(into_refusing "$@" map JO62QM -o - 2>&1)
status=$?
[ $status -eq 1 ] || fail "a full standard output ended with $status, not 1"
[ "$said" = "brelix map: cannot write the map to standard output: $refusal" ] || fail "it said: $said"
echo "PASS"
