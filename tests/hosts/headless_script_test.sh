#!/usr/bin/env bash
# The headless host run as a process: a key script from standard input drives the Menu to a
# screen dump, and a malformed script is refused before the program starts, with its position
# and exit status 2.
# Usage: headless_script_test.sh BRELIX_EXECUTABLE
set -u
brelix=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no temporary directory"

printf '<F3>\r\n<Down><Down><Down><Down><Down><Down><Home>500<Enter>\n' \
  | "$brelix" --headless --screen good.txt || fail "a good script from standard input ended with $?"
grep -q "StnB 500.99 miles" good.txt || fail "the typed distance is not on the screen: $(sed -n 16p good.txt)"

printf '10<Enter>\n<F3>  < F1>\n' >bad.txt
"$brelix" --headless --keys bad.txt --screen bad-screen.txt 2>errors.txt
status=$?
[ "$status" -eq 2 ] || fail "a malformed script ended with status $status, not 2"
grep -q "line 2, column 7: unknown key < F1>" errors.txt || fail "the message is: $(cat errors.txt)"
[ ! -e bad-screen.txt ] || fail "the program ran although its script was refused"
[ ! -e BRELIX.CFG ] || fail "the refused run wrote a file"
echo "PASS"
