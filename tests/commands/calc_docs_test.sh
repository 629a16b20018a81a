#!/usr/bin/env bash
# Runs every example of `brelix calc` in the README and the manual page and compares what it
# prints with what the page shows under it, so the pages cannot drift from the program.
# Usage: calc_docs_test.sh BRELIX_EXECUTABLE README MANPAGE
set -u
brelix=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
readme=$2
manpage=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$brelix" "$work/bin/brelix"
status=0
count=0

# Each example as two files, NNN.cmd and NNN.out: in the README the `$ ` lines of the calc
# section's indented blocks and the indented lines below them; in the manual page the `$ `
# lines between .EX and .EE and the lines below them, with the escapes \- and \e undone.
awk -v dir="$work" '
  /^## / { in_section = ($0 ~ /brelix calc/) }
  !in_section { next }
  /^    \$ / { n++; file = sprintf("%s/readme%03d", dir, n); print substr($0, 7) > file ".cmd";
               close(file ".cmd"); printf "" > file ".out"; next }
  /^    / && file != "" { print substr($0, 5) >> file ".out"; next }
  { file = "" }
' "$readme"
awk -v dir="$work" '
  /^\.EX/ { in_example = 1; next }
  /^\.EE/ { in_example = 0; file = ""; next }
  !in_example { next }
  { gsub(/\\-/, "-"); gsub(/\\e/, "\\") }
  /^\$ / { n++; file = sprintf("%s/man%03d", dir, n); print substr($0, 3) > file ".cmd";
           close(file ".cmd"); printf "" > file ".out"; next }
  file != "" { print >> file ".out" }
' "$manpage"

for cmd in "$work"/*.cmd; do
  [ -e "$cmd" ] || break
  count=$((count + 1))
  expected=${cmd%.cmd}.out
  actual=${cmd%.cmd}.actual
  (cd "$work" && PATH="$work/bin:$PATH" bash -c "$(cat "$cmd")" >"$actual" 2>"$actual.err")
  if ! cmp -s "$expected" "$actual"; then
    echo "FAIL: $(basename "${cmd%.cmd}"): $(cat "$cmd")"
    diff "$expected" "$actual" | head -20
    status=1
  fi
done
# An example block that the extraction misses would pass unseen: each page must give some.
for page in readme man; do
  ls "$work/$page"*.cmd >/dev/null 2>&1 || { echo "FAIL: no example found in the $page page"; status=1; }
done
[ $status = 0 ] && echo "PASS: $count examples of brelix calc print what the pages show"
exit $status
