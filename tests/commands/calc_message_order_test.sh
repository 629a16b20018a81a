#!/usr/bin/env bash
# The filter's messages keep their place among its answers: with standard error and standard
# output in one pipe (2>&1), each refusal's message comes just before its line's answer and the
# lines read in input order, whether the lines are answered on the filter's own thread or shared
# among its workers (many lines from a file, refusals spread through them).
# Usage: calc_message_order_test.sh BRELIX_EXECUTABLE
set -u
brelix=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 4 000 lines (125 units of work); every 7th, and a run of 40 in the middle, refused.
awk 'BEGIN {
  for (i = 1; i <= 4000; i++) {
    if (i % 7 == 0 || (i > 2000 && i <= 2040)) print "XX99 IO91WM"
    else printf "JO62QM IO%d%dWM\n", i % 10, int(i / 10) % 10
  }
}' >"$work/lines"

check() {  # FORM_OPTION...: runs the filter 2>&1 and checks the order of what it wrote
  "$brelix" calc "$@" <"$work/lines" >"$work/both" 2>&1
  [ $? -eq 1 ] || fail "calc $* with refused lines did not end with 1"
  awk -v form="${1:-people}" '
    function number_of(s) {  # the line number an answer starts with
      if (form == "--json") { sub(/^\{"line":/, "", s) }
      sub(/[^0-9].*$/, "", s)
      return s + 0
    }
    form == "--tsv" && NR == 1 { next }  # the header
    /^brelix calc: line [0-9]+: / {
      if (said) { print "two messages running at line " NR; bad = 1; exit }
      s = $0; sub(/^brelix calc: line /, "", s); sub(/:.*$/, "", s); said = s + 0; next
    }
    {
      n = number_of($0)
      if (n != last + 1) { print "answer " n " after " last " at line " NR; bad = 1; exit }
      refused = form == "--json" ? /"error":/ : (form == "--tsv" ? /\t\t\t\t\t[^\t]+\t\t\t\t$/ : / refused: /)
      if (refused && said != n) { print "the refusal of line " n " without its message just before it"; bad = 1; exit }
      if (!refused && said) { print "the message of line " said " before the answer of line " n; bad = 1; exit }
      said = 0; last = n
    }
    END { if (!bad && last != 4000) { print "answers end at " last; bad = 1 } exit bad }
  ' "$work/both" || fail "calc $*: the messages out of their places ($(wc -l <"$work/both") lines written)"
}

check
check --json
check --tsv
echo "messages in place"
