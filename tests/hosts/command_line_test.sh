#!/usr/bin/env bash
# The command line refused as a user meets it, for `brelix` and each subcommand: one line on
# standard error saying what is wrong, then "Try 'brelix SUBCOMMAND --help'.", nothing on
# standard output and exit status 2; and --help, -h and --version everywhere.
# Usage: command_line_test.sh BRELIX_EXECUTABLE
set -u
brelix=$(realpath "$1")
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no temporary directory"
touch a-file

# Each case: the command that speaks ("brelix" or "brelix calc"), the message expected, then the
# arguments.
while IFS='|' read -r command message arguments; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  "$brelix" $arguments </dev/null >out.txt 2>err.txt
  status=$?
  [ "$status" -eq 2 ] || fail "brelix $arguments ended with $status, not 2"
  expected=$(printf "%s: %s\nTry '%s --help'." "$command" "$message" "$command")
  [ "$(cat err.txt)" = "$expected" ] || fail "brelix $arguments said: $(cat err.txt)"
  [ ! -s out.txt ] || fail "brelix $arguments wrote on standard output"
done <<'CASES'
brelix|unknown option '--fullscreen'|--fullscreen
brelix|option '--headless' takes no value|--headless=yes
brelix|unknown option '-x'|-x
brelix|option '--keys' needs a value|--headless --keys
brelix|--directory missing: no such directory|--headless --directory missing
brelix|--directory a-file: no such directory|--headless --directory a-file
brelix|unknown subcommand 'foo' (the subcommands are calc, map, bearings, log, profile, beam)|foo
brelix|unexpected argument 'calc': a subcommand comes first, before any option|--headless calc
brelix calc|unknown option '--frobnicate'|calc JO62QM IO91WM --frobnicate
brelix calc|option '--freq' needs a value|calc JO62QM IO91WM --freq
brelix calc|option '--json' takes no value|calc --json=yes
brelix calc|option '--g' is ambiguous: --gain-a --gain-b|calc --g 30 JO62QM IO91WM
brelix calc|more than two positions|calc JO62QM IO91WM -- -33.9,151.2
brelix calc|--locator-length 7: 6, 8 or 10|calc JO62QM IO91WM --locator-length=7
brelix map|no map file: give -o FILE.png, FILE.svg, FILE.pdf or - (a PNG on standard output)|map JO62QM
brelix map|unknown option '-x'|map JO62QM -x
brelix map|option '--output' needs a value|map JO62QM --output
CASES

# --help and -h: the usage on standard output; --version: the version; status 0 everywhere.
for subcommand in "" calc map; do
  for option in --help -h --version; do
    # shellcheck disable=SC2086  # no subcommand is no argument
    "$brelix" $subcommand $option </dev/null >out.txt 2>err.txt || fail "brelix $subcommand $option failed"
    [ ! -s err.txt ] || fail "brelix $subcommand $option wrote on standard error"
    case $option in
      --version) grep -qx "brelix [0-9.]*" out.txt || fail "brelix $subcommand --version: $(cat out.txt)" ;;
      *) grep -q "^Usage: brelix $subcommand" out.txt || fail "brelix $subcommand $option: no usage" ;;
    esac
  done
done
# The test options are no user's: --help-testing lists them, --help does not.
"$brelix" --help >help.txt && "$brelix" --help-testing >testing.txt || fail "no help"
for option in --fail-file-op --fail-allocation --free-clusters --dos-version --display; do
  grep -q -- "$option" help.txt && fail "--help lists $option"
  grep -q -- "$option" testing.txt || fail "--help-testing does not list $option"
done

mkdir there
"$brelix" --headless --directory there --keys /dev/null --screen screen.txt ||
  fail "an existing --directory was refused"
[ -s screen.txt ] || fail "no screen written with --directory"
# A test option still works: a DOS too old is refused by the program itself.
"$brelix" --headless --dos-version 3 --keys /dev/null --screen old.txt
grep -q "Needs DOS 4.0 or later" old.txt || fail "--dos-version 3 did not reach the program"
echo "PASS"
