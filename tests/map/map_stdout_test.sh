#!/usr/bin/env bash
# `brelix map -o -` as a process: the PNG on standard output, whole, and no file beside it; a
# standard output that cannot take it (a full disk: a device of the test's own, or a file-size
# limit) ends with status 1 and says so; a terminal is refused as gzip refuses it.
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
# Standard output a terminal (a pseudo-terminal of the test's own): refused, nothing written.
said=$(python3 - "$@" <<'PY'
import os, pty, sys
pid, fd = pty.fork()
if pid == 0:
    os.execvp(sys.argv[1], sys.argv[1:] + ["map", "JO62QM", "-o", "-"])
out = b""
while True:
    try:
        chunk = os.read(fd, 65536)
    except OSError:
        break
    if not chunk:
        break
    out += chunk
_, status = os.waitpid(pid, 0)
print(os.waitstatus_to_exitcode(status), "PNG" in out.decode("latin-1"),
      out.decode("latin-1").strip())
PY
)
[ "$said" = "1 False brelix map: the map is not written to a terminal: send standard output to a file or a pipe, or give -o FILE" ] ||
  fail "onto a terminal: $said"
echo "PASS"
